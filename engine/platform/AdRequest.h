#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/AdTypes.h"

namespace pf {

/// The targeting options sent with every ad load. Made with AdRequest::Builder; immutable afterwards.
class AdRequest {
public:
    /// The test-device id that stands for any emulator or simulator.
    static constexpr const char* kTestDeviceSimulator = "SIMULATOR";

    class Builder;

    /// In the order they were added.
    [[nodiscard]] const std::vector<std::string>& testDevices() const { return testDevices_; }
    [[nodiscard]] const std::vector<std::string>& keywords() const { return keywords_; }
    [[nodiscard]] std::optional<Gender> gender() const { return gender_; }
    [[nodiscard]] std::optional<AdDate> birthday() const { return birthday_; }
    /// Unset unless tagForChildDirectedTreatment was called.
    [[nodiscard]] std::optional<bool> childDirected() const { return childDirected_; }
    /// Key/value pairs in the order they were added; a repeated key replaces the earlier value in place.
    [[nodiscard]] const std::vector<std::pair<std::string, std::string>>& extras() const { return extras_; }
    [[nodiscard]] bool isTestDevice(const std::string& deviceId) const;

    bool operator==(const AdRequest&) const = default;

private:
    std::vector<std::string> testDevices_;
    std::vector<std::string> keywords_;
    std::optional<Gender> gender_;
    std::optional<AdDate> birthday_;
    std::optional<bool> childDirected_;
    std::vector<std::pair<std::string, std::string>> extras_;
};

/// Sets the options one by one, in any order; build() makes the request.
class AdRequest::Builder {
public:
    Builder& addTestDevice(std::string deviceId);
    Builder& addKeyword(std::string keyword);
    Builder& setGender(Gender g);
    Builder& setBirthday(AdDate d);
    Builder& tagForChildDirectedTreatment(bool childDirected);
    Builder& addExtra(std::string key, std::string value);
    [[nodiscard]] AdRequest build() const { return request_; }

private:
    AdRequest request_;
};

} // namespace pf
