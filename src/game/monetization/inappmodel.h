#pragma once
#include "engine/core/FieldTraits.h"

#include <string>

namespace pd {

/// One promoted app of the list the promotion service sends.
struct inappmodel {
  std::string Package;      ///< store package identifier of the promoted app
  std::string HeaderImage;  ///< address of its wide header picture (the panel shows it)
  std::string icon;         ///< address of its square icon (the icon button shows it)

  static void reflect(RecordFields<inappmodel>& r) {
    r.field("Package", &inappmodel::Package).field("HeaderImage", &inappmodel::HeaderImage).field("icon", &inappmodel::icon);
  }
};

}  // namespace pd
