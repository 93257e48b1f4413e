// Key presses as the program reads them, and the queue that holds them until read.
#pragma once

#include <cstdint>

constexpr int KEY_QUEUE_CAPACITY = 16;

// A key press: one CP866 byte, or a zero byte and a scan code for a key without a character.
struct Key {
    std::uint8_t bytes[2] = {0, 0};
    std::uint8_t length = 0;
};

constexpr Key characterKey(std::uint8_t cp866) { return Key{{cp866, 0}, 1}; }
constexpr Key scanCodeKey(std::uint8_t scanCode) { return Key{{0, scanCode}, 2}; }

// PC scan codes of the keys without a character.
namespace scan {
constexpr std::uint8_t F1 = 0x3B;  // F1 … F10 are 0x3B … 0x44
constexpr std::uint8_t F11 = 0x85, F12 = 0x86;
constexpr std::uint8_t HOME = 0x47, UP = 0x48, PAGE_UP = 0x49, LEFT = 0x4B, RIGHT = 0x4D;
constexpr std::uint8_t END = 0x4F, DOWN = 0x50, PAGE_DOWN = 0x51, INSERT = 0x52, DELETE = 0x53;
}  // namespace scan

// Keys pressed and not yet read, oldest first; presses beyond the capacity are dropped.
struct KeyQueue {
    Key keys[KEY_QUEUE_CAPACITY];
    int head = 0;
    int count = 0;
};

bool pushKey(KeyQueue& queue, Key key);  // false when the queue was full and the key dropped
bool popKey(KeyQueue& queue, Key& key);
