#pragma once
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/JavaValue.h"

namespace pf {


/// What a share hands to the user: one picture, its type, one text and the dialog's title.
struct SharedItem {
    std::string imagePath;
    std::string mimeType;
    std::string text;
    std::string title;
};

/// Stands in for the Android classes the share dialog is reached through: android.content.Intent
/// (new, setAction, setType, putExtra, ACTION_SEND, EXTRA_STREAM, EXTRA_TEXT, createChooser),
/// android.net.Uri (parse) and the current activity (startActivity). Every call is recorded in order.
///
/// Starting a chooser of a send intent is the share: what it carries goes to the delivery given at
/// construction (on this machine the desktop's counterpart of the dialog, DesktopShare), unless a hook
/// takes it.
///
/// A class, member or argument list that Android would not have is a programming error: it throws
/// std::invalid_argument naming it. Used from the game's thread only.
class ShareBridge {
public:
    using Handoff = std::function<void(const SharedItem&)>;
    using ErrorSink = std::function<void(const std::string&)>;

    explicit ShareBridge(Handoff deliver = {}, ErrorSink errors = {});

    /// Gets a class by its full name.
    JavaObject javaClass(const std::string& name);
    /// Creates an instance with a public constructor of the class.
    JavaObject newObject(const std::string& className, const std::vector<JavaValue>& args = {});
    JavaValue getStatic(const JavaObject& cls, const std::string& field);
    JavaValue callStatic(const JavaObject& cls, const std::string& method, const std::vector<JavaValue>& args);
    JavaValue call(const JavaObject& object, const std::string& method, const std::vector<JavaValue>& args);
    /// The app's current activity.
    JavaObject currentActivity();

    /// One line per call, e.g. `new android.content.Intent() -> #1`, `#1.setType("image/png")`.
    [[nodiscard]] const std::vector<std::string>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    /// Every share started, in order.
    [[nodiscard]] const std::vector<SharedItem>& shares() const { return shares_; }
    /// Takes the place of the delivery (tests).
    void setHandoff(Handoff h) { handoff_ = std::move(h); }

    /// The picture path a "file://" address names (other addresses are returned as they are).
    [[nodiscard]] static std::string pathOfFileUri(const std::string& uri);

private:
    struct Instance {
        std::string className;
        std::string action;
        std::string type;
        std::string uri;
        std::vector<std::pair<std::string, JavaValue>> extras;
        [[nodiscard]] const JavaValue* extra(const std::string& key) const;
    };

    JavaObject make(const std::string& className, bool isClass);
    Instance& instance(const JavaObject& o, const std::string& what);
    [[nodiscard]] std::string describe(const JavaValue& v) const;
    [[nodiscard]] std::string describe(const std::vector<JavaValue>& args) const;
    void startActivity(const JavaObject& intent);

    Handoff deliver_;
    ErrorSink errors_;
    Handoff handoff_;
    uint64_t nextId_ = 0;
    std::map<uint64_t, Instance> instances_;
    std::vector<std::string> calls_;
    std::vector<SharedItem> shares_;
};

} // namespace pf
