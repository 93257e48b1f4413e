/*
 * Keeps pending keys first in, first out in a ring; a push to a full queue drops the new key.
 */
#include "display/key_queue.h"

bool pushKey(KeyQueue& queue, Key key) {
    if (queue.count == KEY_QUEUE_CAPACITY) return false;
    // With head on the last slot and one key waiting, this wraps to slot 0.
    queue.keys[(queue.head + queue.count) % KEY_QUEUE_CAPACITY] = key;
    ++queue.count;
    return true;
}

bool popKey(KeyQueue& queue, Key& key) {
    // When empty, key keeps its old value.
    if (queue.count == 0) return false;
    key = queue.keys[queue.head];
    queue.head = (queue.head + 1) % KEY_QUEUE_CAPACITY;
    --queue.count;
    return true;
}
