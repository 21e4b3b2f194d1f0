#pragma once
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "game/monetization/inappmodel.h"

#include <optional>
#include <string>
#include <vector>

namespace pd {

/// What every cross-promotion component of the process shares: the downloaded list of the maker's other
/// apps and the rotation position through it. Class-wide only; it is a registered type so the driver and
/// tests can read `counter` and `allapps`.
class crosspromoHelper : public Component {
  PD_COMPONENT(crosspromoHelper)
 public:
  /// The downloaded promotion list; empty until a list with apps has arrived.
  static std::vector<inappmodel> allapps;
  /// Rotation position; only ever grows.
  static int counter;
  /// Seconds each app stays on an icon or panel before the next.
  static float swipedelay;
  /// The full-screen splash has been shown in this run: it greets a player once, at the first menu after the
  /// start, and not again each time he comes back from a level.
  static bool splashShown;

  static void Next();
  /// `counter` modulo the list's length; 0 for an empty list.
  static int Index();
  /// Takes the app at `Index()`, then advances; an empty app (without advancing) while the list is empty.
  static inappmodel Model();

  /// The service's base address, setting "crosspromoHelper.Api", without a trailing slash; empty switches
  /// the promotions off.
  static std::string Api();
  /// Where the list of apps for this game is asked for.
  static std::string listAddress();
  /// Where the splash app for this game is asked for.
  static std::string splashAddress();
  /// Whether a package identifier from the service may go into a store address: letters, digits, '_' and '.'.
  static bool isPackageIdentifier(const std::string& package);
  /// Opens the store page of `package` (setting "pages.appDetails" + package); a package that is not a
  /// package identifier opens nothing and is logged. True when an address was handed to the browser.
  static bool openStorePage(const std::string& package);
  /// A routine step that asks the service at `address` and puts the reply's body into `body`; a failure
  /// leaves it empty and writes "cross-promotion: <what> not loaded: <reason>".
  static Routine fetch(std::string address, std::string what, std::optional<std::string>& body);
  /// Forgets the list, the position and the splash shown (a new run in tests).
  static void reset();
};

}  // namespace pd
