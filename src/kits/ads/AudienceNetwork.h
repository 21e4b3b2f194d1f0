#pragma once
#include <string_view>

namespace pd {

/// The Audience Network SDK (simulated): initialisation and the form of its placement ids.
class AudienceNetwork {
 public:
  /// Starts the SDK.
  static void Initialize();
  /// Times Initialize ran in this session.
  static int initializeCalls();
  /// A placement id reads "APPID_PLACEMENT": 15 digits, an underscore, 15 digits.
  static bool validPlacementId(std::string_view id);
};

}  // namespace pd
