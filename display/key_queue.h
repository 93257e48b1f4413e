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

// Keys pressed and not yet read, oldest first; presses beyond the capacity are dropped.
struct KeyQueue {
    Key keys[KEY_QUEUE_CAPACITY];
    int head = 0;
    int count = 0;
};

bool pushKey(KeyQueue& queue, Key key);  // false when the queue was full and the key dropped
bool popKey(KeyQueue& queue, Key& key);
