#pragma once

namespace kanalino::vk {

// Windows virtual-key codes, the names every key state and the settings file use for keys.
inline constexpr int Escape = 0x1B;
inline constexpr int End = 0x23;
inline constexpr int Home = 0x24;
inline constexpr int Left = 0x25;
inline constexpr int Up = 0x26;
inline constexpr int Right = 0x27;
inline constexpr int Down = 0x28;
inline constexpr int ScrollLock = 0x91;

// A letter key or a digit key is its upper-case character's code ('A' 0x41, '0' 0x30).
constexpr int letter(char upper) {
    return upper;
}
constexpr int digit(char d) {
    return d;
}

} // namespace kanalino::vk
