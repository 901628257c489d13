#include "2d/Scene.h"

#include <algorithm>

#include "2d/Camera.h"
#include "2d/Director.h"
#include "base/Log.h"

namespace engine {

Scene* Scene::create() {
    Scene* scene = new Scene();
    if (scene->init()) {
        scene->autorelease();
        return scene;
    }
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
    if (_defaultCamera) _defaultCamera->release();
}

bool Scene::init() { return initWithSize(Director::getInstance()->getWinSize()); }

bool Scene::initWithSize(const Size& size) {
    setContentSize(size);
    return true;
}

bool Scene::initWithPhysics() { return init(); }

std::string Scene::getDescription() const { return "<Scene | tag = " + std::to_string(_tag) + ">"; }

void Scene::collectCameras(Node* node) {
    for (Node* child : node->getChildren()) {
        if (Camera* camera = dynamic_cast<Camera*>(child)) _cameras.push_back(camera);
        collectCameras(child);
    }
}

const std::vector<Camera*>& Scene::getCameras() {
    _cameras.clear();
    collectCameras(this);
    std::stable_sort(_cameras.begin(), _cameras.end(),
                     [](Camera* a, Camera* b) { return a->getRenderOrder() < b->getRenderOrder(); });
    _cameraOrderDirty = false;
    return _cameras;
}

void Scene::onProjectionChanged(EventCustom*) {
    if (_defaultCamera) _defaultCamera->initDefault();
}

void Scene::stepPhysicsAndNavigation(float) {}

void Scene::render(Renderer* renderer, const Mat4& eyeTransform, const Mat4*) { visit(renderer, eyeTransform, 0); }

void Scene::render(Renderer* renderer, const Mat4* eyeTransforms, const Mat4*, unsigned int multiViewCount) {
    if (!eyeTransforms || multiViewCount == 0) {
        visit(renderer, Mat4::identityMatrix(), 0);
        return;
    }
    for (unsigned int i = 0; i < multiViewCount; ++i) visit(renderer, eyeTransforms[i], 0);
}

}  // namespace engine
