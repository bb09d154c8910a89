/*
 * Simulates an ad SDK on a clock that the caller moves forward. Calls such as load() and show()
 * change the unit's state and post timed jobs to a heap; advanceTo() then lets the worker thread
 * raise the due ones and waits until it has finished. mutex_ guards the shared state, while
 * raiseMutex_ is held during a handler so that a unit cannot be unregistered under it. Where both
 * are needed, raiseMutex_ is taken first. Helpers such as post(), record(), hasDue() and
 * dropJobs() take no lock and rely on the caller holding mutex_.
 */
#include "engine/platform/AdSdk.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/RewardBasedVideoAd.h"

namespace pf {

namespace {
// Clock values are sums of frame times; a due time equal to "now" must count as due.
constexpr double kClockSlack = 1e-9;
} // namespace

AdSdk::AdSdk(AdSettings settings) : settings_(std::move(settings)) {
    rewarded_.reset(new RewardBasedVideoAd(*this));
    // Started last, so the worker finds the settings and the rewarded ad in place.
    worker_ = std::thread([this] { run(); });
}

AdSdk::~AdSdk() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so the worker cannot miss it between testing its condition and going
        // to sleep. The lock is released before join(), because the worker needs it to wake and
        // leave.
        stopping_ = true;
    }
    wake_.notify_all();
    idle_.notify_all();
    worker_.join();
    // Destroyed only after the join, when no handler can still be running on it.
    rewarded_.reset();
}

void AdSdk::initialize(const std::string& appId) {
    std::lock_guard lock(mutex_);
    initialized_ = true;
    appId_ = appId;
    record("initialize", 0, appId);
}

bool AdSdk::initialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

std::string AdSdk::appId() const {
    std::lock_guard lock(mutex_);
    return appId_;
}

AdSettings AdSdk::settings() const {
    std::lock_guard lock(mutex_);
    return settings_;
}

void AdSdk::setSettings(AdSettings s) {
    std::lock_guard lock(mutex_);
    settings_ = std::move(s);
}

void AdSdk::setLoadDelay(double seconds) {
    std::lock_guard lock(mutex_);
    settings_.loadDelaySeconds = std::max(0.0, seconds);
}

void AdSdk::setFailure(bool fail, std::string message) {
    std::lock_guard lock(mutex_);
    settings_.failLoads = fail;
    settings_.failureMessage = std::move(message);
}

void AdSdk::setSavedSettingReader(std::function<int(const std::string&)> read) {
    std::lock_guard lock(mutex_);
    // load() calls the reader with mutex_ held, so the reader must not call back into methods that
    // lock it.
    readSaved_ = std::move(read);
}

// ---- the clock and the worker --------------------------------------------------------------------------

double AdSdk::now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

bool AdSdk::hasDue() const { return !jobs_.empty() && jobs_.front().due <= now_ + kClockSlack; }

void AdSdk::dropJobs(uint64_t unit, bool loadsOnly) {
    size_t before = jobs_.size();
    // Jobs with serial 0 are not load results; with loadsOnly they stay, so a new load does not
    // swallow a pending Closed.
    std::erase_if(jobs_, [&](const Job& j) { return j.unit == unit && (!loadsOnly || j.loadSerial != 0); });
    // Erasing from the middle breaks the heap order, so the heap is rebuilt.
    if (jobs_.size() != before) std::make_heap(jobs_.begin(), jobs_.end(), JobLater{});
}

size_t AdSdk::pendingEvents() const {
    std::lock_guard lock(mutex_);
    return jobs_.size();
}

// The clock never runs backwards, and a NaN or infinite time leaves it unchanged. It must not be
// called from a handler: with a job due, it would wait for that same handler to return.
void AdSdk::advanceTo(double seconds) {
    std::unique_lock lock(mutex_);
    if (std::isfinite(seconds)) now_ = std::max(now_, seconds);
    if (!hasDue()) return;
    pumping_ = true;
    wake_.notify_one();
    // An empty queue is not enough: the last job has already left it while its handler still runs,
    // hence raising_.
    idle_.wait(lock, [&] { return stopping_ || (!hasDue() && !raising_); });
    // Outside this call the worker stays idle, so a job posted with no delay waits for the next
    // advanceTo().
    pumping_ = false;
}

void AdSdk::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || (pumping_ && hasDue()); });
        if (stopping_) return;
        std::pop_heap(jobs_.begin(), jobs_.end(), JobLater{});
        Job job = std::move(jobs_.back());
        jobs_.pop_back();
        raising_ = true;
        // Released while handlers run, so that they can call methods such as load() that lock
        // mutex_.
        lock.unlock();
        {
            // Lock order everywhere: raiseMutex_ before mutex_.
            std::lock_guard raise(raiseMutex_);
            AdUnit* unit = nullptr;
            {
                std::lock_guard again(mutex_);
                auto it = units_.find(job.unit);
                // The unit may have gone or started a new load since the job was popped. A result
                // with serial 1 is dropped when the unit is already at 2.
                if (it != units_.end() && (job.loadSerial == 0 || job.loadSerial == it->second.loadSerial)) {
                    unit = it->second.unit;
                    // Updated before the event is raised, so isLoaded() already answers true
                    // inside a Loaded handler.
                    if (job.event.kind == AdEventKind::Loaded) it->second.loaded = true;
                    if (job.event.kind == AdEventKind::FailedToLoad) it->second.loaded = false;
                }
            }
            if (unit) unit->raise(job.event);
        }
        lock.lock();
        raising_ = false;
        if (!hasDue()) idle_.notify_all();
    }
}

void AdSdk::post(uint64_t unit, AdEventKind kind, double delay, uint64_t loadSerial, std::string message,
                 Reward reward) {
    // The due time is absolute: a delay of 0.5 posted at 10 falls due at 10.5.
    jobs_.push_back({now_ + delay, ++nextSeq_, unit, loadSerial, {kind, std::move(message), std::move(reward)}});
    std::push_heap(jobs_.begin(), jobs_.end(), JobLater{});
}

void AdSdk::record(const char* op, uint64_t unit, std::string id, std::optional<AdRequest> request) {
    // The log is bounded; once full, the oldest call makes room for the new one.
    if (calls_.size() >= kCallCapacity) calls_.pop_front();
    calls_.push_back({op, unit, std::move(id), std::move(request)});
}

std::vector<AdCall> AdSdk::calls() const {
    std::lock_guard lock(mutex_);
    return {calls_.begin(), calls_.end()};
}

void AdSdk::clearCalls() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

// ---- ad objects -----------------------------------------------------------------------------------------

uint64_t AdSdk::registerUnit(AdUnit& u, AdKind kind, const std::string& adUnitId, const char* op) {
    std::lock_guard raise(raiseMutex_);
    std::lock_guard lock(mutex_);
    uint64_t id = ++nextUnit_;
    units_.emplace(id, UnitState{&u, kind, adUnitId});
    if (op) record(op, id, adUnitId);
    return id;
}

void AdSdk::unregisterUnit(uint64_t id, const char* op) {
    // Waits for a handler of this (or any) object that is running now.
    std::lock_guard raise(raiseMutex_);
    std::lock_guard lock(mutex_);
    auto it = units_.find(id);
    if (it == units_.end()) return;
    // Recorded before the erase, because the ad unit id is read from the entry.
    if (op) record(op, id, it->second.adUnitId);
    units_.erase(it);
    dropJobs(id, false);
}

void AdSdk::load(uint64_t id, const AdRequest& request, const std::string* adUnitId, const char* op) {
    std::lock_guard lock(mutex_);
    auto it = units_.find(id);
    if (it == units_.end()) return;
    UnitState& s = it->second;
    // A null id keeps the one the unit already has.
    if (adUnitId) s.adUnitId = *adUnitId;
    record(op, id, s.adUnitId, request);
    // A new load supersedes one still pending: only the latest reports.
    s.loaded = false;
    dropJobs(id, true);
    // dropJobs() cannot reach a result the worker has already popped; the new serial makes that
    // one stale. Counting up before use keeps load serials apart from 0.
    uint64_t serial = ++s.loadSerial;
    const double delay = settings_.loadDelaySeconds;
    const std::string& key = settings_.interstitialAfterSavedKey;
    // Without a key or a reader nothing holds interstitials back; otherwise any non-zero saved
    // value counts as earned.
    const bool earned = key.empty() || !readSaved_ || readSaved_(key) != 0;
    // The first matching cause gives the message. Fill is judged at the completion time: a load at
    // 55 with a delay of 10 passes a grace of 60.
    if (s.adUnitId.empty())
        post(id, AdEventKind::FailedToLoad, delay, serial, "Invalid request: the ad unit id is empty");
    else if (settings_.failLoads)
        post(id, AdEventKind::FailedToLoad, delay, serial, settings_.failureMessage);
    else if (!rhythm_.fills(settings_, s.kind, now_ + delay, earned))
        post(id, AdEventKind::FailedToLoad, delay, serial, "No fill");
    else
        post(id, AdEventKind::Loaded, delay, serial);
}

bool AdSdk::isLoaded(uint64_t id) const {
    std::lock_guard lock(mutex_);
    auto it = units_.find(id);
    return it != units_.end() && it->second.loaded;
}

void AdSdk::show(uint64_t id, const char* op) {
    std::lock_guard lock(mutex_);
    auto it = units_.find(id);
    if (it == units_.end()) return;
    UnitState& s = it->second;
    record(op, id, s.adUnitId);
    if (s.kind == AdKind::Banner) {
        // A banner may be shown before it has loaded; it becomes visible once both flags are set.
        s.shown = true;
        return;
    }
    if (!s.loaded) return;
    // A full-screen ad plays once; the card it puts up replaces any card still showing.
    s.loaded = false;
    // The replaced ad still gets its Closed event, but no reward, even if its video had run long
    // enough.
    if (card_ && card_->unit != id) post(card_->unit, AdEventKind::Closed, 0);
    card_ = Card{s.kind, id, now_};
    // Spacing counts from the showing, so an interstitial that is loaded but never shown does not
    // delay the next.
    if (s.kind == AdKind::Interstitial) rhythm_.interstitialShown(now_);
    post(id, AdEventKind::Opening, 0);
    if (s.kind == AdKind::RewardedVideo) post(id, AdEventKind::Started, 0);
}

void AdSdk::setBannerShown(uint64_t id, bool shown, const char* op) {
    std::lock_guard lock(mutex_);
    auto it = units_.find(id);
    if (it == units_.end()) return;
    record(op, id, it->second.adUnitId);
    it->second.shown = shown;
}

// ---- the screen -----------------------------------------------------------------------------------------

bool AdSdk::bannerVisible() const {
    std::lock_guard lock(mutex_);
    return std::any_of(units_.begin(), units_.end(), [](auto& u) {
        return u.second.kind == AdKind::Banner && u.second.loaded && u.second.shown;
    });
}

int AdSdk::smartBannerHeight(int screenWidth, int screenHeight) {
    // A width of 360 dp is assumed. For 1080 x 1920 that is 3 px per dp and 640 dp of height, so
    // the banner is 50 dp, or 150 px.
    const double pxPerDp = std::max(1, screenWidth) / 360.0;
    const double heightDp = screenHeight / pxPerDp;
    const double bannerDp = heightDp <= 400 ? 32 : heightDp <= 720 ? 50 : 90;
    return static_cast<int>(std::lround(bannerDp * pxPerDp));
}

bool AdSdk::interstitialShowing() const {
    std::lock_guard lock(mutex_);
    return card_ && card_->kind == AdKind::Interstitial;
}

bool AdSdk::rewardedVideoShowing() const {
    std::lock_guard lock(mutex_);
    return card_ && card_->kind == AdKind::RewardedVideo;
}

void AdSdk::closeCard(AdKind kind) {
    std::lock_guard lock(mutex_);
    if (!card_ || card_->kind != kind) return;
    // The reward depends on how long the card was up: shown at 10 and closed at 40, it has run 30
    // seconds. Closing earlier posts Closed alone.
    if (kind == AdKind::RewardedVideo && now_ - card_->shownAt + kClockSlack >= settings_.rewardedVideoSeconds)
        post(card_->unit, AdEventKind::Rewarded, 0, 0, {}, {settings_.rewardType, settings_.rewardAmount});
    post(card_->unit, AdEventKind::Closed, 0);
    card_.reset();
}

void AdSdk::closeInterstitial() { closeCard(AdKind::Interstitial); }

void AdSdk::closeRewardedVideo() { closeCard(AdKind::RewardedVideo); }

void AdSdk::clickBanner() {
    std::lock_guard lock(mutex_);
    // Every visible banner gets the click, as the call does not say which one was meant.
    for (auto& [id, s] : units_)
        if (s.kind == AdKind::Banner && s.loaded && s.shown) {
            post(id, AdEventKind::Opening, 0);
            post(id, AdEventKind::LeftApplication, 0);
            post(id, AdEventKind::Closed, 0);
        }
}

void AdSdk::clickFullScreenAd() {
    std::lock_guard lock(mutex_);
    // The card stays up after a click; only closeCard() or another ad takes it down.
    if (card_) post(card_->unit, AdEventKind::LeftApplication, 0);
}

} // namespace pf
