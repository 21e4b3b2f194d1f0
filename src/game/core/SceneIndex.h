#pragma once

namespace pd::sceneIndex {

/// The game's scenes by build index, in the order content/scenes.json lists them.
inline constexpr int Loading = 0;      ///< the start-up loading screen
inline constexpr int Menu = 1;
inline constexpr int CutScene = 2;     ///< the parachute intro before a level
inline constexpr int GamePlay = 3;     ///< the level itself
inline constexpr int Loading1 = 4;     ///< "Loading 1", the loading screen before a level
inline constexpr int IntroImages = 5;  ///< the story pictures
inline constexpr int SkipOnly = 6;
inline constexpr int Classic = 7;      ///< the classic front end
inline constexpr int Range = 8;
inline constexpr int Demo = 9;

}  // namespace pd::sceneIndex
