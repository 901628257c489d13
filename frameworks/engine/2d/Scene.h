#pragma once
#include "2d/Node.h"

namespace engine {
class Camera;
class EventCustom;

// The root of a node tree that the director runs.
class Scene : public Node {
public:
    static Scene* create();
    static Scene* createWithSize(const Size& size);

    Scene();
    ~Scene() override;
    bool init() override;
    virtual bool initWithSize(const Size& size);
    bool initWithPhysics();

    std::string getDescription() const override;

    // Cameras added under this scene (the default camera first).
    const std::vector<Camera*>& getCameras();
    Camera* getDefaultCamera() const { return _defaultCamera; }
    void setCameraOrderDirty() { _cameraOrderDirty = true; }
    void onProjectionChanged(EventCustom* event);
    void stepPhysicsAndNavigation(float deltaTime);

    // Drawing is headless: these visit the tree.
    virtual void render(Renderer* renderer, const Mat4& eyeTransform, const Mat4* eyeProjection = nullptr);
    virtual void render(Renderer* renderer, const Mat4* eyeTransforms, const Mat4* eyeProjections,
                        unsigned int multiViewCount);

protected:
    void collectCameras(Node* node);

    Camera* _defaultCamera = nullptr;
    std::vector<Camera*> _cameras;
    bool _cameraOrderDirty = true;
};

}  // namespace engine
