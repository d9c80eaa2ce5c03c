/*
 * Writes loaded scenes out as Graphviz DOT text and picks a picture file name for each scene id.
 * SceneGraphDot writes the scene nodes in one pass and the button edges in a second, which also
 * gathers the targets without a scene and notes a resume button, so those nodes can be styled
 * last. Its picture names come from SceneImageNames over the whole id set, so whatever writes the
 * pictures must pass the same ids for the names to match.
 */
#include "tools/check/Graph.hpp"

#include <SFML/System/Utf.hpp>
#include <algorithm>
#include <filesystem>
#include <iterator>
#include <set>
#include <sstream>
#include <unordered_map>

#include "content/Files.hpp"
#include "scenes/FixedNames.hpp"

namespace {

// A DOT double-quoted string.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        // Escaping the backslash keeps DOT from reading id or label text such as \N as one of its
        // own escapes.
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c != '\r') {
            out += c;
        }
    }
    return out + "\"";
}

// Text inside an HTML-like DOT label.
std::string Html(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The first text box on each sprite id of a scene: the label of a button on that sprite.
std::unordered_map<std::string, const SceneTextBox*> LabelsBySprite(const Scene& scene) {
    std::unordered_map<std::string, const SceneTextBox*> labels;
    for (const SceneTextBox& box : scene.textboxes) {
        // emplace keeps the first box of a sprite and ignores later ones. The pointers lead into
        // the scene, which must outlive the map.
        labels.emplace(box.spriteId, &box);
    }
    return labels;
}

std::string ButtonLabel(const std::unordered_map<std::string, const SceneTextBox*>& labels,
                        const SceneButton& button) {
    const auto label = labels.find(button.spriteId);
    if (label == labels.end()) {
        return button.spriteId;
    }
    // A box with empty text gives an empty label; only a sprite without a box falls back to its
    // id.
    const std::u32string& text = label->second->text;
    std::string utf8;
    sf::Utf32::toUtf8(text.begin(), text.end(), std::back_inserter(utf8));
    return utf8;
}

}  // namespace

std::map<AssetId, std::string> SceneImageNames(std::vector<AssetId> ids) {
    std::sort(ids.begin(), ids.end());
    // A repeated id would find its own name taken, and the "-2" name would then overwrite the
    // plain one.
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    auto folded = [](std::string name) {
        for (char& ch : name) {
            // Folds ASCII letters only, whatever the locale; the bytes of other characters stay as
            // they are.
            ch = ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
        }
        return name;
    };
    std::map<AssetId, std::string> names;
    std::set<std::string> taken;  // folded
    std::vector<AssetId> later;
    // Every plain name first, so that no number takes a name an id makes by itself.
    for (const AssetId& id : ids) {
        std::string name = id;
        std::replace(name.begin(), name.end(), '/', '_');
        if (taken.insert(folded(name + ".png")).second) {
            names[id] = name + ".png";
        } else {
            later.push_back(id);
        }
    }
    for (const AssetId& id : later) {
        std::string stem = id;
        std::replace(stem.begin(), stem.end(), '/', '_');
        // With "a/b", "a_b" and "a_b-2", the first pass gives out a_b.png and a_b-2.png, so "a_b"
        // tries 2, finds it taken and gets a_b-3.png.
        for (int number = 2;; ++number) {
            const std::string name = stem + "-" + std::to_string(number) + ".png";
            if (taken.insert(folded(name)).second) {
                names[id] = name;
                break;
            }
        }
    }
    return names;
}

std::string SceneGraphDot(const std::map<AssetId, Scene>& scenes, const std::string& imageDir) {
    std::ostringstream dot;
    dot << "digraph scenes {\n"
        << "    graph [rankdir=TB, fontname=\"sans-serif\", labelloc=b, label="
        << Quoted(std::string("Escape opens ") + kPauseScene +
                  " from every scene but the main menu; dashed: RESUME, back to the scene "
                  "left last")
        << "];\n"
        << "    node [shape=box, fontname=\"sans-serif\"];\n"
        << "    edge [fontname=\"sans-serif\"];\n";
    std::set<AssetId> missing;
    bool resume = false;
    std::vector<AssetId> ids;
    for (const auto& [id, scene] : scenes) {
        ids.push_back(id);
    }
    const std::map<AssetId, std::string> imageNames = SceneImageNames(ids);
    for (const auto& [id, scene] : scenes) {
        dot << "    " << Quoted(id) << " [";
        const std::filesystem::path image = PathOf(imageDir) / PathOf(imageNames.at(id));
        // Without the empty check, a bare file name would be looked up in the current directory.
        if (!imageDir.empty() && std::filesystem::is_regular_file(image)) {
            // The absolute path lets Graphviz find the picture from whatever directory it runs in.
            dot << "shape=plain, label=<<TABLE BORDER=\"1\" CELLBORDER=\"0\"><TR><TD><IMG SRC=\""
                << Html(PathString(std::filesystem::absolute(image))) << "\"/></TD></TR><TR><TD>"
                << Html(id) << "</TD></TR></TABLE>>";
        } else {
            dot << "label=" << Quoted(id);
        }
        if (id == kStartScene || id == kExitScene) {
            dot << ", penwidth=3";
        }
        dot << "];\n";
    }
    for (const auto& [id, scene] : scenes) {
        const auto labels = LabelsBySprite(scene);
        for (const SceneButton& button : scene.buttons) {
            const std::string label = Quoted(ButtonLabel(labels, button));
            if (button.targetScene == kResume) {
                resume = true;
                dot << "    " << Quoted(id) << " -> " << Quoted(kResume) << " [label=" << label
                    << ", style=dashed];\n";
                // Skips the lookup below, which would list the resume target as a missing scene.
                continue;
            }
            if (!scenes.count(button.targetScene)) {
                missing.insert(button.targetScene);
            }
            dot << "    " << Quoted(id) << " -> " << Quoted(button.targetScene)
                << " [label=" << label << "];\n";
        }
    }
    // The edges above already created these nodes implicitly; naming them again adds the label and
    // style.
    for (const AssetId& id : missing) {
        dot << "    " << Quoted(id) << " [label=" << Quoted(id + "\n(no scene file)")
            << ", style=dashed, color=red, fontcolor=red];\n";
    }
    if (resume) {
        // This label already holds DOT's own line break escape; Quoted would double its backslash
        // and show it as text.
        dot << "    " << Quoted(kResume) << " [label=\"RESUME\\n(back to the scene left last)\", "
            << "shape=ellipse, style=dashed];\n";
    }
    dot << "}\n";
    return dot.str();
}
