#pragma once
#include "engine/core/FieldTraitsFwd.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pd {

/// The ad networks the mediation lists name; the names are also printed in diagnostic lines.
enum class NetworkType : int32_t { CustomeAds = 0, ChartBoost = 1, VireoAd = 2, Facebook = 3, AppLovin = 4, Orgy = 5, Ironsorce = 6 };

/// The enumerator's name ("ChartBoost").
std::string networkTypeName(NetworkType type);
/// The network of that enumerator name, if any.
std::optional<NetworkType> networkTypeFromName(std::string_view name);

}  // namespace pd

PD_ENUM(pd::NetworkType, "CustomeAds", "ChartBoost", "VireoAd", "Facebook", "AppLovin", "Orgy", "Ironsorce");
