#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/AdCall.h"
#include "engine/platform/AdFillRhythm.h"
#include "engine/platform/AdRequest.h"
#include "engine/platform/AdSettings.h"
#include "engine/platform/AdUnit.h"

namespace pf {

class RewardBasedVideoAd;

/// Stands in for the mobile ad SDK: loads finish (or fail, when the settings say so) after a
/// simulated delay, and every ad event is raised on the SDK's own worker thread.
///
/// The SDK's clock is the game's unscaled time, handed over by advanceTo() once per frame; that call
/// waits until the worker has raised every event due by then, so which frame an event lands in, and
/// the order of the log lines it writes, are the same on every run.
///
/// Ad objects (BannerView, InterstitialAd) are made on the game's thread and must be destroyed before
/// the SDK. Once an object is destroyed none of its handlers runs again, even one already due.
class AdSdk {
public:
    explicit AdSdk(AdSettings settings = {});
    /// Stops and joins the worker; events still pending are dropped.
    ~AdSdk();
    AdSdk(const AdSdk&) = delete;
    AdSdk& operator=(const AdSdk&) = delete;

    void initialize(const std::string& appId);
    [[nodiscard]] bool initialized() const;
    [[nodiscard]] std::string appId() const;

    [[nodiscard]] AdSettings settings() const;
    /// Applies to loads and shows made from now on.
    void setSettings(AdSettings s);
    void setLoadDelay(double seconds);
    /// Makes every later load fail (with `message`) or succeed again.
    void setFailure(bool fail, std::string message = "No fill");
    /// How the SDK reads the saved setting named by AdSettings::interstitialAfterSavedKey (on the
    /// game's thread, during a load call). Without one that condition is taken as met.
    void setSavedSettingReader(std::function<int(const std::string&)> read);

    /// The one rewarded-video object of this SDK; every caller gets the same one.
    [[nodiscard]] RewardBasedVideoAd& rewardBasedVideo() { return *rewarded_; }

    /// Moves the SDK's clock to `seconds` (never back) and returns once the events due have been raised.
    void advanceTo(double seconds);
    [[nodiscard]] double now() const;
    [[nodiscard]] std::thread::id workerThreadId() const { return worker_.get_id(); }

    // What is on screen, for the window renderer. Headless runs draw none of it.
    /// A banner that has loaded and is not hidden. Drawn as a full-width strip at its position.
    [[nodiscard]] bool bannerVisible() const;
    /// Height in pixels of a smart banner on a screen of this size (taken as a phone 360 dp wide).
    [[nodiscard]] static int smartBannerHeight(int screenWidth, int screenHeight);
    /// A full-screen card covers the game until the player closes it.
    [[nodiscard]] bool interstitialShowing() const;
    [[nodiscard]] bool rewardedVideoShowing() const;
    /// The player closed the card: its ad object (if it still exists) gets its closed event; a rewarded
    /// video shown long enough gets its rewarded event first.
    void closeInterstitial();
    void closeRewardedVideo();
    /// The player tapped the banner (it opens, leaves for the advertiser and comes back) or the card.
    void clickBanner();
    void clickFullScreenAd();

    /// The calls the game made, in order: the most recent kCallCapacity of them.
    [[nodiscard]] std::vector<AdCall> calls() const;
    void clearCalls();
    static constexpr size_t kCallCapacity = 1024;
    /// Events waiting to be raised (a load's result, a card's events); for checks that nothing piles up.
    [[nodiscard]] size_t pendingEvents() const;

private:
    friend class AdUnit;
    friend class BannerView;
    friend class InterstitialAd;
    friend class RewardBasedVideoAd;

    struct UnitState {
        AdUnit* unit;
        AdKind kind;
        std::string adUnitId;
        bool loaded = false;
        bool shown = true; // a banner appears as soon as it has loaded unless hidden
        uint64_t loadSerial = 0;
    };
    struct Job {
        double due;
        uint64_t seq;
        uint64_t unit;
        uint64_t loadSerial; // 0 unless the job ends a load
        AdEventData event;
    };
    struct JobLater {
        bool operator()(const Job& a, const Job& b) const { return a.due != b.due ? a.due > b.due : a.seq > b.seq; }
    };
    struct Card {
        AdKind kind;
        uint64_t unit;
        double shownAt;
    };

    // Called by the ad objects.
    uint64_t registerUnit(AdUnit& u, AdKind kind, const std::string& adUnitId, const char* op);
    void unregisterUnit(uint64_t id, const char* op);
    void load(uint64_t id, const AdRequest& request, const std::string* adUnitId, const char* op);
    void show(uint64_t id, const char* op);
    void setBannerShown(uint64_t id, bool shown, const char* op);
    [[nodiscard]] bool isLoaded(uint64_t id) const;

    void record(const char* op, uint64_t unit, std::string id, std::optional<AdRequest> request = {});
    void post(uint64_t unit, AdEventKind kind, double delay, uint64_t loadSerial = 0, std::string message = {},
              Reward reward = {});
    void closeCard(AdKind kind);
    [[nodiscard]] bool hasDue() const;
    /// Drops the pending events of an ad object that will never report them (it is gone, or a newer
    /// load replaced the one they would end).
    void dropJobs(uint64_t unit, bool loadsOnly);
    void run();

    mutable std::mutex mutex_; // everything below but the worker
    std::condition_variable wake_;
    std::condition_variable idle_;
    AdSettings settings_;
    AdFillRhythm rhythm_;
    std::function<int(const std::string&)> readSaved_;
    bool initialized_ = false;
    std::string appId_;
    double now_ = 0;
    uint64_t nextUnit_ = 0;
    uint64_t nextSeq_ = 0;
    std::map<uint64_t, UnitState> units_;
    std::vector<Job> jobs_; // a heap: the next due first
    std::optional<Card> card_;
    std::deque<AdCall> calls_;
    bool pumping_ = false; // the worker raises events only while advanceTo waits for it
    bool raising_ = false;
    bool stopping_ = false;
    // Held while a handler runs, so destroying an ad object waits for its handler to return.
    std::recursive_mutex raiseMutex_;
    std::unique_ptr<RewardBasedVideoAd> rewarded_;
    std::thread worker_;
};

} // namespace pf
