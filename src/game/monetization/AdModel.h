#pragma once
#include "engine/core/FieldTraits.h"

#include <string>

namespace pd {

/// The one app the promotion service picks for the full-screen splash.
struct AdModel {
  std::string pakagenname;  ///< store package identifier
  std::string header;       ///< address of the header picture
  std::string icon;         ///< address of the icon picture
  std::string name;         ///< the app's display name
  int bit = 0;              ///< sent by the service; nothing depends on it

  static void reflect(RecordFields<AdModel>& r) {
    r.field("pakagenname", &AdModel::pakagenname)
        .field("header", &AdModel::header)
        .field("icon", &AdModel::icon)
        .field("name", &AdModel::name)
        .field("bit", &AdModel::bit);
  }
};

}  // namespace pd
