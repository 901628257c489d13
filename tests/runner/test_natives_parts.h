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

// The Chipmunk module: live natives, the same scenes stepped in C, what a debug node draws.
void defineChipmunkTestNatives(JSContext* cx, JS::HandleObject test);

// A touch of the bound test class that has no script object yet (autoreleased).
engine::Ref* newUnboundTestTouch(int id);
