/*
 * Drops each message, as the desktop build has nowhere to show it.
 */
#include "game/monetization/AndroidUtills.h"

namespace pd {

void AndroidUtills::ShowMessage(const std::string& message) { (void)message; }

}  // namespace pd
