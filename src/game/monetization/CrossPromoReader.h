#pragma once
#include "engine/core/Result.h"
#include "game/monetization/AdModel.h"
#include "game/monetization/Rootobj.h"

#include <string>
#include <string_view>

namespace pd {

/// Reads the promotion service's replies, which come from outside and are trusted in nothing: one JSON
/// document under the project's depth and size limits, keys matched exactly, keys not listed ignored, a
/// listed key of another type left at its default. A reply that is not the expected shape is refused whole.
class CrossPromoReader {
 public:
  /// The list reply: a JSON array of app objects.
  static Result<Rootobj> readAppList(std::string_view body);
  /// A whole `{"apps": [...]}` object, the list's shape as a record.
  static Result<Rootobj> readRootobj(std::string_view text);
  /// The splash reply: one JSON object.
  static Result<AdModel> readAdModel(std::string_view body);
};

}  // namespace pd
