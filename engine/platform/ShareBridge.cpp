/*
 * Imitates the few Android classes needed to open the share dialog and turns a started send intent
 * into a SharedItem. Callers hold numbered handles, while the state behind each object lives in
 * instances_, where setters and startActivity() look it up by number. The usual path is a new
 * intent, its action, type and extras, a chooser around it, then startActivity on the current
 * activity. Accepted calls are logged as text, and unsupported ones throw before they are logged.
 */
#include "engine/platform/ShareBridge.h"

#include <stdexcept>

#include <fmt/format.h>

namespace pf {

namespace {
constexpr const char* kIntent = "android.content.Intent";
constexpr const char* kUri = "android.net.Uri";
constexpr const char* kActivity = "android.app.Activity";

constexpr const char* kActionSend = "android.intent.action.SEND";
constexpr const char* kActionChooser = "android.intent.action.CHOOSER";
constexpr const char* kExtraStream = "android.intent.extra.STREAM";
constexpr const char* kExtraText = "android.intent.extra.TEXT";
constexpr const char* kExtraIntent = "android.intent.extra.INTENT";
constexpr const char* kExtraTitle = "android.intent.extra.TITLE";

[[noreturn]] void noSuch(const std::string& what) { throw std::invalid_argument("share bridge: " + what); }

bool isString(const JavaValue& v) { return std::holds_alternative<std::string>(v); }
// Accepts only a non-null instance of exactly this class; a class handle with the same name fails.
bool isObject(const JavaValue& v, const char* className) {
    auto* o = std::get_if<JavaObject>(&v);
    return o && *o && !o->isClass && o->className == className;
}
const std::string& str(const JavaValue& v) { return std::get<std::string>(v); }
} // namespace

ShareBridge::ShareBridge(Handoff deliver, ErrorSink errors) : deliver_(std::move(deliver)), errors_(std::move(errors)) {}

// Returns a pointer into the stored extras, or null when the key is absent; it is good only until
// the extras change.
const JavaValue* ShareBridge::Instance::extra(const std::string& key) const {
    for (auto& [k, v] : extras)
        if (k == key) return &v;
    return nullptr;
}

// Numbers start at 1 because 0 means null. Classes use up numbers too but get no stored state, so
// javaClass() followed by newObject() on a fresh bridge gives the object #2.
JavaObject ShareBridge::make(const std::string& className, bool isClass) {
    JavaObject o{++nextId_, className, isClass};
    if (!isClass) instances_[o.id].className = className;
    return o;
}

// Class handles and numbers that were never given to an instance, null included, end in the
// exception; `what` names the call in its message.
ShareBridge::Instance& ShareBridge::instance(const JavaObject& o, const std::string& what) {
    auto it = instances_.find(o.id);
    if (o.isClass || it == instances_.end()) noSuch(what + ": not an object of the bridge");
    return it->second;
}

// Writes a value as the call log shows it: a string in quotes, a class by its name, an instance as
// "#3", and both nothing and a null object as "null".
std::string ShareBridge::describe(const JavaValue& v) const {
    if (auto* s = std::get_if<std::string>(&v)) return fmt::format("\"{}\"", *s);
    if (auto* o = std::get_if<JavaObject>(&v)) {
        if (!*o) return "null";
        return o->isClass ? o->className : fmt::format("#{}", o->id);
    }
    return "null";
}

std::string ShareBridge::describe(const std::vector<JavaValue>& args) const {
    std::string out;
    for (auto& a : args) out += (out.empty() ? "" : ", ") + describe(a);
    return out;
}

JavaObject ShareBridge::javaClass(const std::string& name) {
    if (name != kIntent && name != kUri && name != kActivity) noSuch(fmt::format("no class {}", name));
    calls_.push_back("class " + name);
    return make(name, true);
}

// Only an intent without arguments can be made this way. Uris come from parse() and activities
// from currentActivity().
JavaObject ShareBridge::newObject(const std::string& className, const std::vector<JavaValue>& args) {
    if (className != kIntent || !args.empty())
        noSuch(fmt::format("no public constructor {}({})", className, describe(args)));
    JavaObject o = make(className, false);
    calls_.push_back(fmt::format("new {}() -> {}", className, describe(o)));
    return o;
}

// Matches the field by its Java name and returns the constant's text, so "ACTION_SEND" gives
// "android.intent.action.SEND". No return is needed at the end, since noSuch() always throws.
JavaValue ShareBridge::getStatic(const JavaObject& cls, const std::string& field) {
    static constexpr std::pair<const char*, const char*> kIntentStatics[] = {
        {"ACTION_SEND", kActionSend}, {"EXTRA_STREAM", kExtraStream}, {"EXTRA_TEXT", kExtraText}};
    if (cls.isClass && cls.className == kIntent)
        for (auto& [name, value] : kIntentStatics)
            if (field == name) {
                calls_.push_back(fmt::format("{}.{} -> \"{}\"", kIntent, field, value));
                return std::string(value);
            }
    noSuch(fmt::format("no static field {}.{}", cls.className, field));
}

JavaValue ShareBridge::callStatic(const JavaObject& cls, const std::string& method, const std::vector<JavaValue>& args) {
    if (!cls.isClass) noSuch(fmt::format("{} is not a class", describe(cls)));
    if (cls.className == kUri && method == "parse" && args.size() == 1 && isString(args[0])) {
        JavaObject uri = make(kUri, false);
        // The address is kept unparsed; it is turned into a path only when a share starts.
        instances_[uri.id].uri = str(args[0]);
        calls_.push_back(fmt::format("{}.parse({}) -> {}", kUri, describe(args), describe(uri)));
        return uri;
    }
    if (cls.className == kIntent && method == "createChooser" && args.size() == 2 && isObject(args[0], kIntent) &&
        isString(args[1])) {
        JavaObject chooser = make(kIntent, false);
        Instance& c = instances_[chooser.id];
        c.action = kActionChooser;
        // The chooser holds the wrapped intent's handle, not a copy of its state, so changes made
        // to that intent before the start are still shared.
        c.extras = {{kExtraIntent, args[0]}, {kExtraTitle, args[1]}};
        calls_.push_back(fmt::format("{}.createChooser({}) -> {}", kIntent, describe(args), describe(chooser)));
        return chooser;
    }
    noSuch(fmt::format("no static method {}.{}({})", cls.className, method, describe(args)));
}

JavaValue ShareBridge::call(const JavaObject& object, const std::string& method, const std::vector<JavaValue>& args) {
    // Built before anything is checked, since the same text serves the error messages and the log.
    const std::string what = fmt::format("{}.{}({})", describe(object), method, describe(args));
    Instance& self = instance(object, what);
    bool known = false;
    if (self.className == kIntent) {
        // Both setters take a single string and differ only in the field they fill.
        if ((method == "setAction" || method == "setType") && args.size() == 1 && isString(args[0])) {
            (method == "setAction" ? self.action : self.type) = str(args[0]);
            known = true;
        } else if (method == "putExtra" && args.size() == 2 && isString(args[0]) &&
                   (isString(args[1]) || isObject(args[1], kUri))) {
            auto it = std::find_if(self.extras.begin(), self.extras.end(), [&](auto& e) { return e.first == str(args[0]); });
            // A key put twice keeps its first position and takes the newer value, so there is one
            // entry per key.
            if (it != self.extras.end()) it->second = args[1];
            else self.extras.emplace_back(str(args[0]), args[1]);
            known = true;
        }
    } else if (self.className == kActivity && method == "startActivity" && args.size() == 1 && isObject(args[0], kIntent)) {
        // Logged before the share runs, so any bridge calls made by the delivery come after it in
        // the log.
        calls_.push_back(what);
        startActivity(std::get<JavaObject>(args[0]));
        // startActivity is void in Java, which the empty value stands for.
        return {};
    }
    if (!known) noSuch(fmt::format("no method {} on {}", what, self.className));
    calls_.push_back(what);
    // Intent's setters hand back the intent itself.
    return object;
}

// Hands out the same activity each time. The first call makes it and later calls find it in the
// map, so its number stays the same, though each call is logged.
JavaObject ShareBridge::currentActivity() {
    for (auto& [id, inst] : instances_)
        if (inst.className == kActivity) {
            JavaObject o{id, kActivity, false};
            calls_.push_back(fmt::format("currentActivity -> {}", describe(o)));
            return o;
        }
    JavaObject o = make(kActivity, false);
    calls_.push_back(fmt::format("currentActivity -> {}", describe(o)));
    return o;
}

std::string ShareBridge::pathOfFileUri(const std::string& uri) {
    constexpr std::string_view scheme = "file://";
    return uri.starts_with(scheme) ? uri.substr(scheme.size()) : uri;
}

// Unwraps a chooser to the intent inside it and collects that intent's type, picture and text. A
// send intent started without a chooser is shared as well, with an empty title.
void ShareBridge::startActivity(const JavaObject& intent) {
    const Instance* target = &instances_.at(intent.id);
    std::string title;
    if (target->action == kActionChooser) {
        if (auto* t = target->extra(kExtraTitle); t && isString(*t)) title = str(*t);
        const JavaValue* inner = target->extra(kExtraIntent);
        target = inner ? &instances_.at(std::get<JavaObject>(*inner).id) : nullptr;
    }
    // Reached with no target when a chooser has no inner intent. Unlike a wrong call this does not
    // throw: it is reported to the error sink, if there is one, and no share is recorded.
    if (!target || target->action != kActionSend) {
        if (errors_) errors_("share bridge: the activity started is not a send; nothing was shared");
        return;
    }
    SharedItem item;
    item.mimeType = target->type;
    item.title = title;
    if (const JavaValue* s = target->extra(kExtraStream)) {
        // The picture may have been put as a Uri object or as a plain string; both go through the
        // same conversion to a path.
        if (auto* o = std::get_if<JavaObject>(s)) item.imagePath = pathOfFileUri(instances_.at(o->id).uri);
        else item.imagePath = pathOfFileUri(str(*s));
    }
    if (const JavaValue* t = target->extra(kExtraText)) item.text = str(*t);
    // Recorded before delivery, so the share is listed even when there is no one to take it.
    shares_.push_back(item);
    // The hook replaces the delivery rather than adding to it, so at most one of them gets the
    // item.
    if (handoff_) handoff_(item);
    else if (deliver_) deliver_(item);
}

} // namespace pf
