#pragma once

#include <SFML/Audio/Music.hpp>

#include "assets/AssetStore.hpp"
#include "play/Navigation.hpp"

// Plays the tracks of a store as the rules of play decide (PlayStep): what to stop, what to
// start. Tracks are looked up by id at each step with the store's inserting lookup, as the game
// always has: an id no track has gets an unopened stream, and starting it plays nothing (SFML
// says so on its error output). Policies about music (volume, fades, looping) belong here.
class MusicPlayer {
public:
    // tracks must outlive the player.
    explicit MusicPlayer(AudioStore& tracks);

    // Stops the step's track to stop (which rewinds it), then starts its track to start.
    void Follow(const PlayStep& step);

    // Stops the track under id now: for one whose file is about to be read again.
    void Stop(const AssetId& id);

private:
    AudioStore& tracks_;
};
