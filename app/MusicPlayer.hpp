#pragma once

#include <SFML/Audio/Music.hpp>

#include "assets/AssetStore.hpp"

// Plays the tracks of a store as the rules of play decide (a PlayStep carried out: CarryOut).
// Tracks are looked up by id with the store's inserting lookup: an id no track has gets an
// unopened stream, and starting it plays nothing (SFML says so on its error output), so a scene
// naming a missing track plays silence instead of ending the game. Policies about music (volume,
// fades, looping) belong here.
class MusicPlayer {
public:
    // tracks must outlive the player.
    explicit MusicPlayer(AudioStore& tracks);

    // Starts the track under id from where it stands (the beginning, once stopped).
    void Start(const AssetId& id);

    // Stops the track under id now, which rewinds it: as a step asks, or for a track whose file
    // is about to be read again.
    void Stop(const AssetId& id);

private:
    AudioStore& tracks_;
};
