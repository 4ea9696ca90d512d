#pragma once
// ICycleTile: what the level streamer knows of a tile segment.

#include "platform/core/Math.h"

class ICycleTile {
public:
    virtual ~ICycleTile() = default;
    // The tile kind's identifier, recorded in the level map.
    virtual int Id() const = 0;
    // The length in world units; the next tile starts this far ahead (+z) of Position.
    virtual float Size() const = 0;
    // The world position of the tile's start point.
    virtual engine::Vector3 Position() const = 0;
    // Moves the whole tile so that its start point lies at `position`.
    virtual void SetPosition(engine::Vector3 position) = 0;
};
