// The C functions the page calls: the content handed in, the player's input handed on to the
// session, and what the session answers handed back as JSON text, valid until the next call:
// {"effects": [...]} for a step (PageOutlet), with "error" when it ended in one.
// Every rule is the core's; an exception becomes the line the game prints for it.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "media/ImageHeaders.hpp"
#include "media/MediaBytes.hpp"
#include "media/SoundHeaders.hpp"
#include "play/DrawList.hpp"
#include "play/Input.hpp"
#include "play/Session.hpp"
#include "play/StepOutlet.hpp"
#include "web/FrameJson.hpp"
#include "web/PageOutlet.hpp"
#include "web/WebContent.hpp"

namespace {

struct Game {
    WebContent content;
    std::optional<Session> session;
    DrawList frame;
    FrameJson frameJson;
    std::uint64_t drawn = 0;  // the session's version last drawn
    bool over = false;        // closed or stopped by an error: input does nothing more
};

std::unique_ptr<Game> game;
std::string answer;

const char* Answer(const nlohmann::json& value) {
    answer = value.dump();
    return answer.c_str();
}

// As the game's main() reports what stopped it, after the effects carried out before it: once
// the game stands (its session made), its destruction on the way out traces first.
nlohmann::json ErrorOf(const std::exception& error, PageOutlet outlet = PageOutlet()) {
    if (game->session && !game->over) {
        outlet.Trace("Application::~Application()");
    }
    game->over = true;
    return {{"effects", outlet.effects()},
            {"error", std::string("vaelmoor: error: ") + error.what()}};
}

// A step carried out as the game's shell carries it out (CarryOut), each effect written down for
// the page; the window closing ends the game, as the game's destruction traces.
nlohmann::json StepOf(const PlayStep& step, PageOutlet& outlet) {
    CarryOut(step, outlet);
    if (outlet.closed()) {
        game->over = true;
        outlet.Trace("Application::~Application()");
    }
    return {{"effects", outlet.effects()}};
}

// The glyphs of the main menu's texts rasterised while the page's media are still being judged,
// so that its first frame, when the media are in, costs no more than the next: a session of its
// own started, its frame written and dropped, its images not yet measured. What it throws, the
// real start throws again in its turn.
void RasteriseFirstFrame() {
    try {
        Session session(game->content.Scenes(), game->content.TextureSizes());
        session.Start();
        DrawList frame;
        session.Compose(frame);
        FrameJson().Write(frame, game->content.glyphs());
    } catch (const std::exception&) {
    }
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void vm_reset() {
    game = std::make_unique<Game>();
}

// The next entry of a kind folder's walk; its place, or -1 with the error line in vm_answer.
EMSCRIPTEN_KEEPALIVE int vm_add(const char* settingsKey, const char* path, int folder) {
    try {
        return static_cast<int>(game->content.Add(settingsKey, path, folder != 0));
    } catch (const std::exception& error) {
        Answer(ErrorOf(error));
        return -1;
    }
}

EMSCRIPTEN_KEEPALIVE const char* vm_answer() {
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* vm_id(int entry) {
    return game->content.IdOf(static_cast<std::size_t>(entry)).c_str();
}

EMSCRIPTEN_KEEPALIVE void vm_put_bytes(int entry, const std::uint8_t* data, std::size_t size) {
    game->content.PutBytes(static_cast<std::size_t>(entry), data, size);
}

// The game's refusal of an image, sound or track file's bytes, judged before the page hands them
// to the browser: the line the game prints for it (without its line feed), or "" when the browser
// may decode them. Images are judged against the largest texture every current driver holds,
// tracks against the memory the system reports. It holds no state: the page's check workers call
// it with a file's kind (a number in the table's order) and path in the tree, as the pack's index
// gives them ("Sprites/a.png"), as soon as the file has arrived.
EMSCRIPTEN_KEEPALIVE const char* vm_refusal_of(int kind, const char* path, const std::uint8_t* data,
                                               std::size_t size) {
    const auto assetKind = static_cast<AssetKind>(kind);
    const std::optional<LoadFailure> refusal =
        MediaRefusal(assetKind, std::string(reinterpret_cast<const char*>(data), size),
                     kCommonTextureSize, PhysicalMemorySize());
    answer = refusal ? FailureLine(assetKind, WebContent::GamePath(path), *refusal) : "";
    if (!answer.empty() && answer.back() == '\n') {
        answer.pop_back();
    }
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE void vm_put_image(int entry, unsigned width, unsigned height) {
    game->content.PutImageSize(static_cast<std::size_t>(entry), width, height);
}

// Reads the texts and scenes, tracing as the game does from its construction: the page calls it
// as soon as their bytes are in, while its images are still being judged and decoded, and carries
// out what it answers when it starts play. Its error, if any, is the game's (over: vm_start then
// does nothing).
EMSCRIPTEN_KEEPALIVE const char* vm_load() {
    PageOutlet outlet;
    try {
        outlet.Trace("Application::Application()");
        game->content.Load();
        RasteriseFirstFrame();
        return Answer({{"effects", outlet.effects()}});
    } catch (const std::exception& error) {
        return Answer(ErrorOf(error, outlet));
    }
}

// Starts play on the main menu, after vm_load and once the images are in, tracing as the game does
// up to its first pass.
EMSCRIPTEN_KEEPALIVE const char* vm_start() {
    PageOutlet outlet;
    try {
        if (game->over) {
            return Answer(nullptr);
        }
        game->session.emplace(game->content.Scenes(), game->content.TextureSizes());
        StepOf(game->session->Start(), outlet);
        outlet.Trace("Application::Initialize()");
        outlet.Trace("Application::Run()");
        return Answer({{"effects", outlet.effects()}});
    } catch (const std::exception& error) {
        return Answer(ErrorOf(error, outlet));
    }
}

// kind: 0 pointer moved, 1 pointer released, 2 Escape, 3 close (Input::Kind's order).
EMSCRIPTEN_KEEPALIVE const char* vm_input(int kind, float x, float y) {
    if (game->over || !game->session) {
        return Answer(nullptr);
    }
    PageOutlet outlet;
    try {
        return Answer(
            StepOf(game->session->Handle({static_cast<Input::Kind>(kind), {x, y}}), outlet));
    } catch (const std::exception& error) {
        return Answer(ErrorOf(error, outlet));
    }
}

// The frame to draw (FrameJson), or null when the last one drawn still shows.
EMSCRIPTEN_KEEPALIVE const char* vm_frame() {
    if (game->over || !game->session || game->session->version() == game->drawn) {
        return Answer(nullptr);
    }
    try {
        game->session->Compose(game->frame);
        game->drawn = game->session->version();
        answer = game->frameJson.Write(game->frame, game->content.glyphs());
        return answer.c_str();
    } catch (const std::exception& error) {
        return Answer(ErrorOf(error));
    }
}
}
