/*
 * Draws a node tree once per visible camera and steps the scene's optional physics world and
 * navigation mesh. render() makes each camera in turn the visiting one, applies it, visits the
 * tree, has the renderer draw and restores the camera, before the debug overlays go on top.
 * Physics and navigation are reached only through two tables of function pointers that all scenes
 * share. A table must be installed before initWithPhysics() or setNavMesh() can make use of its
 * layer.
 */
#include "2d/Scene.h"

#include <algorithm>

#include "2d/Camera.h"
#include "2d/Director.h"
#include "base/Log.h"
#include "renderer/Renderer.h"

namespace engine {

namespace {
Scene::PhysicsHooks& physicsHooks() {
    // Made on first use, so a layer may install its hooks during static initialisation, whatever
    // the order. The entries are null until then.
    static Scene::PhysicsHooks hooks;
    return hooks;
}
}  // namespace

// Draws a layer's debug picture over the scene for its debug camera; both are held meanwhile.
template <typename T>
void Scene::drawOverlay(Renderer* renderer, Camera* camera, T* what, void (*retain)(T*), void (*release)(T*),
                        void (*draw)(T*, Renderer*)) {
    if (!camera || !renderer) return;
    camera->retain();
    retain(what);
    Camera::s_visitingCamera = camera;
    camera->apply();
    renderer->setProjection(camera->getViewProjectionMatrix());
    draw(what, renderer);
    // The queue is drawn before restore(), while this camera's settings are still in force.
    renderer->render();
    camera->restore();
    Camera::s_visitingCamera = nullptr;
    release(what);
    camera->release();
}

Scene* Scene::create() {
    Scene* scene = new Scene();
    if (scene->init()) {
        scene->autorelease();
        return scene;
    }
    // Not yet given to the autorelease pool, so a scene that failed to initialise can be deleted
    // directly.
    delete scene;
    return nullptr;
}

Scene* Scene::createWithSize(const Size& size) {
    Scene* scene = new Scene();
    if (scene->initWithSize(size)) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

Scene::Scene() {
    _ignoreAnchorPointForPosition = true;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // Every scene sees through a default camera, its first child. The scene holds it too: a
    // script may take it out of the tree, and getDefaultCamera must not return a freed camera.
    _defaultCamera = Camera::create();
    if (_defaultCamera) {
        _defaultCamera->retain();
        Node::addChild(_defaultCamera);
    }
}

Scene::~Scene() {
    // Cameras may outlive the scene, so their pointers back to it are cleared.
    for (Camera* camera : _cameras) camera->_scene = nullptr;
    if (_defaultCamera) _defaultCamera->release();
    if (_physics3DDebugCamera) _physics3DDebugCamera->release();
    if (_navMeshDebugCamera) _navMeshDebugCamera->release();
    setNavMesh(nullptr);
    // Gives back the reference that the create hook took for the scene.
    if (_physics3DWorld) physicsHooks().release(_physics3DWorld);
}

namespace {
// Retains the new camera before releasing the old one; null empties the slot.
void keepCamera(Camera*& slot, Camera* camera) {
    if (camera == slot) return;
    if (camera) camera->retain();
    if (slot) slot->release();
    slot = camera;
}
}  // namespace

void Scene::setPhysics3DDebugCamera(Camera* camera) { keepCamera(_physics3DDebugCamera, camera); }

void Scene::setNavMeshDebugCamera(Camera* camera) { keepCamera(_navMeshDebugCamera, camera); }

bool Scene::init() { return initWithSize(Director::getInstance()->getWinSize()); }

bool Scene::initWithSize(const Size& size) {
    setContentSize(size);
    return true;
}

bool Scene::initWithPhysics() {
    if (!init()) return false;
    const PhysicsHooks& hooks = physicsHooks();
    // A second call keeps the world already made. A missing physics layer still counts as success,
    // but a create hook that returns null makes this fail.
    if (_physics3DWorld) return true;
    if (!hooks.create) {
        log("Scene::initWithPhysics: no 3D physics layer; the scene has no world");
        return true;
    }
    _physics3DWorld = hooks.create();
    return _physics3DWorld != nullptr;
}

std::string Scene::getDescription() const { return "<Scene | tag = " + std::to_string(_tag) + ">"; }

const std::vector<Camera*>& Scene::getCameras() {
    if (_cameraOrderDirty) {
        // Stable, so cameras of equal order stay as they entered: A(1), B(0), C(1) become B, A, C.
        // The sort runs only when the dirty flag is set, so a changed render order has to set it.
        std::stable_sort(_cameras.begin(), _cameras.end(),
                         [](Camera* a, Camera* b) { return a->getRenderOrder() < b->getRenderOrder(); });
        _cameraOrderDirty = false;
    }
    return _cameras;
}

void Scene::onProjectionChanged(EventCustom*) {
    // Only the default camera is set up again; other cameras keep the projection they have.
    if (_defaultCamera) _defaultCamera->initDefault();
}

namespace {
Scene::NavigationHooks& navigationHooks() {
    static Scene::NavigationHooks hooks;
    return hooks;
}
}  // namespace

void Scene::setNavigationHooks(const NavigationHooks& hooks) { navigationHooks() = hooks; }

void Scene::setPhysicsHooks(const PhysicsHooks& hooks) { physicsHooks() = hooks; }

void Scene::setNavMesh(NavMesh* navMesh) {
    if (navMesh == _navMesh) return;
    const NavigationHooks& hooks = navigationHooks();
    // Null passes this test, so a mesh can still be dropped when no layer is installed.
    if (navMesh && !hooks.retain) {
        log("Scene::setNavMesh: no navigation layer; refused");
        return;
    }
    // The new mesh is retained before the old one is released, as the old one might hold its last
    // reference.
    if (navMesh) hooks.retain(navMesh);
    if (_navMesh && hooks.release) hooks.release(_navMesh);
    _navMesh = navMesh;
}

void Scene::stepPhysicsAndNavigation(float deltaTime) {
    const PhysicsHooks& physics = physicsHooks();
    // Only step is tested, so a layer that sets it must set retain and release as well. The world
    // is held in a local during the step, because code run by it may change or drop the scene's
    // pointer.
    if (_physics3DWorld && physics.step) {
        Physics3DWorld* world = _physics3DWorld;
        physics.retain(world);
        physics.step(world, deltaTime);
        physics.release(world);
    }
    const NavigationHooks& hooks = navigationHooks();
    // Runs after the physics step, under the same rule: a layer with update must also supply
    // retain and release.
    if (_navMesh && hooks.update) {
        NavMesh* mesh = _navMesh;
        hooks.retain(mesh);
        hooks.update(mesh, deltaTime);
        hooks.release(mesh);
    }
}

void Scene::render(Renderer* renderer, const Mat4& eyeTransform, const Mat4* eyeProjection) {
    render(renderer, &eyeTransform, eyeProjection, 1);
}

void Scene::render(Renderer* renderer, const Mat4* eyeTransforms, const Mat4* eyeProjections,
                   unsigned int multiViewCount) {
    // Zero views count as one, so eye arrays that are not null need at least one entry.
    if (multiViewCount == 0) multiViewCount = 1;
    const Mat4& transform = getNodeToParentTransform();
    // The camera list is copied: a draw may add or remove cameras.
    const std::vector<Camera*> cameras = getCameras();
    for (Camera* camera : cameras) {
        if (!camera->isVisible()) continue;
        // Held for its own pass, since something drawn may take the camera out of the tree.
        camera->retain();
        Camera::s_visitingCamera = camera;
        // The eye's transform and projection become the camera's own, as a head-mounted view wants.
        for (unsigned int i = 0; i < multiViewCount; ++i) {
            // With eye projection E and camera projection P, the factor is E * inverse(P);
            // multiplied by P it gives E again, so the eye's projection takes the place of the
            // camera's. The eye's transform is inverted because a view matrix maps the world into
            // the eye's space.
            if (eyeProjections)
                camera->setAdditionalProjection(eyeProjections[i] * camera->getProjectionMatrix().getInversed());
            if (eyeTransforms) camera->setAdditionalTransform(eyeTransforms[i].getInversed());
        }
        camera->apply();
        camera->clearBackground();
        if (renderer) renderer->setProjection(camera->getViewProjectionMatrix());
        // Each node draws for the cameras whose flag is in its camera mask.
        visit(renderer, transform, 0);
        // Draws this camera's queue before the next camera is applied, so that commands of two
        // cameras do not mix.
        if (renderer) renderer->render();
        camera->restore();
        Camera::s_visitingCamera = nullptr;
        camera->release();
    }
    // The physics world's debug lines and the navigation mesh over the picture, each seen by its
    // debug camera.
    const PhysicsHooks& physics = physicsHooks();
    // Drawn once after all cameras, not once for each, and skipped by drawOverlay() when no debug
    // camera is set.
    if (_physics3DWorld && physics.debugDraw)
        drawOverlay(renderer, _physics3DDebugCamera, _physics3DWorld, physics.retain, physics.release,
                    physics.debugDraw);
    const NavigationHooks& hooks = navigationHooks();
    if (_navMesh && hooks.debugDraw)
        drawOverlay(renderer, _navMeshDebugCamera, _navMesh, hooks.retain, hooks.release, hooks.debugDraw);
}

}  // namespace engine
