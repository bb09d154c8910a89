/*
 * Fills in an ad request step by step and looks up test devices in a finished one. Each setter
 * changes the builder's own request_ and returns the builder, so calls can be chained. build()
 * hands out a copy, so later calls on the builder leave earlier requests as they were.
 */
#include "engine/platform/AdRequest.h"

#include <algorithm>

namespace pf {

AdRequest::Builder& AdRequest::Builder::addTestDevice(std::string deviceId) {
    request_.testDevices_.push_back(std::move(deviceId));
    return *this;
}

AdRequest::Builder& AdRequest::Builder::addKeyword(std::string keyword) {
    request_.keywords_.push_back(std::move(keyword));
    return *this;
}

AdRequest::Builder& AdRequest::Builder::setGender(Gender g) {
    request_.gender_ = g;
    return *this;
}

AdRequest::Builder& AdRequest::Builder::setBirthday(AdDate d) {
    request_.birthday_ = d;
    return *this;
}

AdRequest::Builder& AdRequest::Builder::tagForChildDirectedTreatment(bool childDirected) {
    request_.childDirected_ = childDirected;
    return *this;
}

AdRequest::Builder& AdRequest::Builder::addExtra(std::string key, std::string value) {
    auto& extras = request_.extras_;
    auto it = std::find_if(extras.begin(), extras.end(), [&](auto& e) { return e.first == key; });
    if (it != extras.end()) it->second = std::move(value);
    else extras.emplace_back(std::move(key), std::move(value));
    return *this;
}

// Compares whole ids, so kTestDeviceSimulator matches only if it was added.
bool AdRequest::isTestDevice(const std::string& deviceId) const {
    return std::find(testDevices_.begin(), testDevices_.end(), deviceId) != testDevices_.end();
}

} // namespace pf
