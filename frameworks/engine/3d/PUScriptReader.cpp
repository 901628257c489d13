// The reader of particle-universe scripts and their material files (docs/formats/particle3d.md):
// apart from the systems, so that it can be fuzzed on its own.
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "3d/ParticleSystem3D.h"
#include "base/Log.h"

namespace engine {

namespace {

// A word or a single brace, with its line counted from 1. The line is needed for more than
// messages: parseStatements ends a statement where it changes.
struct Token {
    std::string text;
    size_t line;
};

// One line of words with an optional block of nested statements. The parser never stores one
// without words, so the readers below use words[0] unchecked.
struct Statement {
    std::vector<std::string> words;
    size_t line = 0;
    bool block = false;
    std::vector<Statement> children;
};

// Splits at white space and makes each brace a token of its own, so "emitter{" gives "emitter" and
// "{". Quotes have no special meaning.
std::vector<Token> tokenize(const std::string& text) {
    std::vector<Token> out;
    std::istringstream lines(text);
    std::string line;
    size_t n = 0;
    while (std::getline(lines, line)) {
        ++n;
        const size_t comment = line.find("//");
        // Everything from the first double slash is dropped, even when it stands in the middle of
        // a word.
        if (comment != std::string::npos) line.erase(comment);
        std::string word;
        auto flush = [&]() {
            if (!word.empty()) out.push_back({word, n});
            word.clear();
        };
        for (char c : line) {
            if (c == '{' || c == '}') {
                flush();
                out.push_back({std::string(1, c), n});
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                flush();
            } else {
                word += c;
            }
        }
        flush();
    }
    return out;
}

// Statements up to the closing brace (or the end at depth 0).
bool parseStatements(const std::vector<Token>& tokens, size_t& pos, size_t depth, std::vector<Statement>* out,
                     size_t* blocks, std::string* error) {
    // The function calls itself once per nested block, so this limit bounds the stack a script can
    // use. pos and blocks are shared by all levels: a nested call leaves pos just past its closing
    // brace, and the caller goes on from there.
    if (depth > kPUMaxDepth) {
        *error = "blocks nested too deep";
        return false;
    }
    while (pos < tokens.size()) {
        if (tokens[pos].text == "}") {
            if (depth == 0) {
                *error = "a closing brace without its block at line " + std::to_string(tokens[pos].line);
                return false;
            }
            ++pos;
            return true;
        }
        Statement s;
        s.line = tokens[pos].line;
        if (tokens[pos].text == "{") {
            *error = "a block without a name at line " + std::to_string(tokens[pos].line);
            return false;
        }
        // The token here is not a brace, so at least one word is taken, which keeps words
        // non-empty and makes the loop advance.
        while (pos < tokens.size() && tokens[pos].line == s.line && tokens[pos].text != "{" && tokens[pos].text != "}")
            s.words.push_back(tokens[pos++].text);
        // The line is not compared here, so the brace may follow on a later line: "system Fire"
        // with "{" below it opens the block of that statement.
        if (pos < tokens.size() && tokens[pos].text == "{") {
            ++pos;
            // Counts the blocks of the whole text, not those of one level.
            if (++*blocks > kPUMaxBlocks) {
                *error = "too many blocks";
                return false;
            }
            s.block = true;
            if (!parseStatements(tokens, pos, depth + 1, &s.children, blocks, error)) return false;
        }
        out->push_back(std::move(s));
    }
    // The tokens ran out inside a block; at depth 0 that is the normal end.
    if (depth > 0) {
        *error = "a block is not closed";
        return false;
    }
    return true;
}

// Reads words[index] as a float, where index 1 is the first value after the name. On failure it
// sets the error and leaves *out alone, so defaults survive.
bool number(const Statement& s, size_t index, float* out, std::string* error) {
    if (index >= s.words.size()) {
        *error = s.words[0] + " needs a value at line " + std::to_string(s.line);
        return false;
    }
    const std::string& w = s.words[index];
    char* end = nullptr;
    const float f = std::strtof(w.c_str(), &end);
    // The whole word must be a number: "12abc" stops at the "a" and is refused. The finite check
    // refuses "nan" and "inf", as well as "1e99", which overflows a float to infinity.
    if (end == w.c_str() || *end != '\0' || !std::isfinite(f)) {
        *error = s.words[0] + " takes numbers (\"" + w + "\") at line " + std::to_string(s.line);
        return false;
    }
    *out = f;
    return true;
}

// Stops at the first bad component, so the error names that one; components before it have already
// been written.
bool vec3(const Statement& s, Vec3* out, std::string* error) {
    return number(s, 1, &out->x, error) && number(s, 2, &out->y, error) && number(s, 3, &out->z, error);
}

// Statements the readers do not know are logged and passed over, not treated as errors, so a
// script with other features still loads. A known property with a bad number does fail it.
void skipped(const Statement& s, const char* where) {
    log("PUParticleSystem3D: %s \"%s\" at line %zu is not read; skipped", where, s.words[0].c_str(), s.line);
}

// Fills the config from the block's direct children. Properties not given keep the values the
// config came with, and a repeated property takes the last one.
bool readEmitter(const Statement& block, PUEmitterConfig* e, std::string* error) {
    e->type = block.words.size() > 1 ? block.words[1] : "Point";
    for (const Statement& s : block.children) {
        const std::string& k = s.words[0];
        // Tested first, so a known name followed by a block, such as "velocity { ... }", is
        // skipped and not read as a number.
        if (s.block) {
            skipped(s, "block");
        } else if (k == "emission_rate") {
            if (!number(s, 1, &e->emissionRate, error)) return false;
            // A negative rate becomes 0 and is not an error; the lifetime below is treated the
            // same way.
            if (e->emissionRate < 0.0f) e->emissionRate = 0.0f;
        } else if (k == "time_to_live") {
            if (!number(s, 1, &e->timeToLive, error)) return false;
            if (e->timeToLive < 0.0f) e->timeToLive = 0.0f;
        } else if (k == "velocity") {
            if (!number(s, 1, &e->velocity, error)) return false;
        } else if (k == "direction") {
            if (!vec3(s, &e->direction, error)) return false;
        } else if (k == "position") {
            if (!vec3(s, &e->position, error)) return false;
        } else if (k == "angle") {
            if (!number(s, 1, &e->angle, error)) return false;
        } else if (k == "colour") {
            // Takes up to four numbers and leaves the rest at 1: "colour 1 0 0" gives opaque red,
            // and "colour" alone gives white.
            float c[4] = {1, 1, 1, 1};
            for (int i = 0; i < 4 && i + 1 < static_cast<int>(s.words.size()); ++i)
                if (!number(s, static_cast<size_t>(i) + 1, &c[i], error)) return false;
            e->colour = Color4F(c[0], c[1], c[2], c[3]);
        } else {
            skipped(s, "emitter property");
        }
    }
    return true;
}

bool readAffector(const Statement& block, PUAffectorConfig* a, std::string* error) {
    a->type = block.words.size() > 1 ? block.words[1] : "";
    for (const Statement& s : block.children) {
        const std::string& k = s.words[0];
        if (!s.block && k == "force_vector") {
            if (!vec3(s, &a->force, error)) return false;
        } else if (!s.block && k == "xyz_scale") {
            if (!number(s, 1, &a->scaleRate, error)) return false;
        } else {
            skipped(s, "affector property");
        }
    }
    return true;
}

// Reads one technique. Emitters and affectors are appended in script order, and an error in either
// ends the whole parse.
bool readTechnique(const Statement& block, PUTechniqueConfig* t, std::string* error) {
    t->name = block.words.size() > 1 ? block.words[1] : "";
    for (const Statement& s : block.children) {
        const std::string& k = s.words[0];
        float f = 0.0f;
        if (s.block && k == "emitter") {
            PUEmitterConfig e;
            if (!readEmitter(s, &e, error)) return false;
            t->emitters.push_back(e);
        } else if (s.block && k == "affector") {
            const std::string type = s.words.size() > 1 ? s.words[1] : "";
            // The type is checked before the contents are read, so a bad number inside an affector
            // of another type does not fail the script.
            if (type != "LinearForce" && type != "Scale") {
                skipped(s, "affector");
                continue;
            }
            PUAffectorConfig a;
            if (!readAffector(s, &a, error)) return false;
            t->affectors.push_back(a);
        } else if (k == "renderer") {
            // A renderer is accepted with or without a block; for Billboard the type alone
            // matters, and what its block holds is only logged.
            if (s.words.size() > 1 && s.words[1] == "Billboard") {
                t->billboard = true;
                for (const Statement& r : s.children) skipped(r, "renderer property");
            } else {
                skipped(s, "renderer");
            }
        } else if (s.block) {
            skipped(s, "block");
        } else if (k == "visual_particle_quota") {
            if (!number(s, 1, &f, error)) return false;
            // The range is checked while the value is still a float, since converting a negative
            // or too large one to unsigned is undefined. The fraction is then cut off: 99.7 gives
            // 99.
            if (f < 0.0f || f > kPUMaxQuota) {
                *error = "visual_particle_quota out of range at line " + std::to_string(s.line);
                return false;
            }
            t->quota = static_cast<unsigned int>(f);
        } else if (k == "material") {
            t->material = s.words.size() > 1 ? s.words[1] : "";
        } else if (k == "default_particle_width") {
            if (!number(s, 1, &t->defaultWidth, error)) return false;
        } else if (k == "default_particle_height") {
            if (!number(s, 1, &t->defaultHeight, error)) return false;
        } else if (k == "default_particle_depth") {
            if (!number(s, 1, &t->defaultDepth, error)) return false;
        } else {
            skipped(s, "technique property");
        }
    }
    return true;
}

// Searches all nested blocks in script order and writes into one config, so the last texture and
// the last scene_blend found win. Recursion is bounded by the depth limit parseStatements has
// already enforced.
void findMaterialProps(const std::vector<Statement>& list, const std::string& base, PUMaterialConfig* m) {
    for (const Statement& s : list) {
        if (s.block) {
            findMaterialProps(s.children, base, m);
            continue;
        }
        if (s.words[0] == "texture" && s.words.size() > 1) {
            // The base is put in front without a separator, so it must end with a slash: "fx/" and
            // "smoke.png" give "fx/smoke.png". A path that starts with a slash is used as it is.
            m->texture = s.words[1][0] == '/' ? s.words[1] : base + s.words[1];
        } else if (s.words[0] == "scene_blend" && s.words.size() > 1) {
            if (s.words[1] == "add")
                m->blend = BlendFunc::ADDITIVE;
            else if (s.words[1] == "alpha_blend")
                m->blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
            else
                log("PUParticleSystem3D: scene_blend %s is not read", s.words[1].c_str());
        }
    }
}

}  // namespace

// Checks the size, splits the text into tokens, builds the statement tree and then reads the first
// system block. Techniques are appended to *out as they are read, so after a failure it may be
// partly filled and should be dropped.
bool PUParticleSystem3D::parseScript(const std::string& text, PUSystemConfig* out, std::string* error) {
    if (text.size() > kPUMaxFileSize) {
        *error = "the file is too large";
        return false;
    }
    std::vector<Token> tokens = tokenize(text);
    std::vector<Statement> top;
    size_t pos = 0, blocks = 0;
    if (!parseStatements(tokens, pos, 0, &top, &blocks, error)) return false;
    bool found = false;
    for (const Statement& s : top) {
        // Once a system has been found, any further one is logged and skipped.
        if (!s.block || s.words[0] != "system" || found) {
            skipped(s, "top-level statement");
            continue;
        }
        found = true;
        out->name = s.words.size() > 1 ? s.words[1] : "";
        for (const Statement& c : s.children) {
            if (c.block && c.words[0] == "technique") {
                PUTechniqueConfig t;
                if (!readTechnique(c, &t, error)) return false;
                out->techniques.push_back(std::move(t));
            } else {
                skipped(c, "system statement");
            }
        }
    }
    if (!found) {
        *error = "no system block";
        return false;
    }
    return true;
}

// Uses the same tokens and tree as parseScript. The only failures come before the loop, so on
// false *out is untouched. Materials are added to what the map already holds, and a name seen
// again replaces the earlier entry.
bool PUParticleSystem3D::parseMaterials(const std::string& text, const std::string& base,
                                        std::map<std::string, PUMaterialConfig>* out, std::string* error) {
    if (text.size() > kPUMaxFileSize) {
        *error = "the file is too large";
        return false;
    }
    std::vector<Token> tokens = tokenize(text);
    std::vector<Statement> top;
    size_t pos = 0, blocks = 0;
    if (!parseStatements(tokens, pos, 0, &top, &blocks, error)) return false;
    for (const Statement& s : top) {
        // A material needs a name to serve as its key in the map, so one without a name is
        // skipped.
        if (!s.block || s.words[0] != "material" || s.words.size() < 2) {
            skipped(s, "material statement");
            continue;
        }
        PUMaterialConfig m;
        findMaterialProps(s.children, base, &m);
        (*out)[s.words[1]] = m;
    }
    return true;
}

}  // namespace engine
