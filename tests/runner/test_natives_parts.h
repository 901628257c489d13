#pragma once
// The groups of extra test natives (each defines its natives on __test).
#include <jsapi.h>

namespace engine {
class Ref;
}

// Bound test classes over nodes, actions, components, touches, widgets and listeners; event injection.
void defineEventTestNatives(JSContext* cx, JS::HandleObject test);
// The value, container, record and handle conversions as round trips.
void defineConversionTestNatives(JSContext* cx, JS::HandleObject test);
// The core module's classes: event constructor results, an engine-owned particle store.
void defineCoreTestNatives(JSContext* cx, JS::HandleObject test);

// Director, draw node, spline, listener and dispatcher helpers.
void defineDirectorTestNatives(JSContext* cx, JS::HandleObject test);
// A running scene for action scripts; what a sprite shows.
void defineActionTestNatives(JSContext* cx, JS::HandleObject test);

// Real-time waits for network peers, the HTTP client's CA file, captured standard output.
void defineNetworkTestNatives(JSContext* cx, JS::HandleObject test);
// Input through the director's dispatcher; what the hand-written core natives keep.
void defineInputTestNatives(JSContext* cx, JS::HandleObject test);
// Pixels of images, textures and frames, the renderer's counters (__test.render).
void defineRenderTestNatives(JSContext* cx, JS::HandleObject test);
// The Chipmunk module: live natives, the same scenes stepped in C, what a debug node draws.
void defineChipmunkTestNatives(JSContext* cx, JS::HandleObject test);

// A touch of the bound test class that has no script object yet (autoreleased).
engine::Ref* newUnboundTestTouch(int id);
// Labels (layout, composed coverage), layer colours, typed text and the audio state.
void defineTextTestNatives(JSContext* cx, JS::HandleObject test);
// Particles, tile maps, grids and materials: draw commands, quads, meshes, bound render state.
void defineTilesTestNatives(JSContext* cx, JS::HandleObject test);
// The 3D and navigation modules: loads, move callbacks, agent parameters, particles (__test.d3).
void define3DTestNatives(JSContext* cx, JS::HandleObject test);
// Files, local storage, script components and drawn nodes, the gl object and the audio engine.
void defineSpecificsTestNatives(JSContext* cx, JS::HandleObject test);
// The 3D physics module: collision callbacks held, a collision call by hand, Bullet's view of
// bodies and constraint limits (__test.physics3d).
void definePhysics3DTestNatives(JSContext* cx, JS::HandleObject test);
// The widget module: what a rich text element keeps (__test.ui).
void defineUiTestNatives(JSContext* cx, JS::HandleObject test);
// The rows of a local-storage file as SQLite keeps them, and a cap on SQLite's memory.
void defineStorageTestNatives(JSContext* cx, JS::HandleObject test);
