#pragma once
#include "2d/Node.h"

namespace engine {
class Camera;
class EventCustom;
class NavMesh;
class Physics3DWorld;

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

    // The cameras running under this scene, in render order (depth, then the order they entered).
    const std::vector<Camera*>& getCameras();
    Camera* getDefaultCamera() const { return _defaultCamera; }
    void setCameraOrderDirty() { _cameraOrderDirty = true; }
    void onProjectionChanged(EventCustom* event);
    void stepPhysicsAndNavigation(float deltaTime);

    // The 3D physics world (made by initWithPhysics) and the navigation mesh (set by scripts); the
    // debug cameras are kept (retained) for them.
    Physics3DWorld* getPhysics3DWorld() const { return _physics3DWorld; }
    void setPhysics3DDebugCamera(Camera* camera);
    Camera* getPhysics3DDebugCamera() const { return _physics3DDebugCamera; }
    NavMesh* getNavMesh() const { return _navMesh; }
    // Retained while the scene holds it, and stepped with the scene's frames (through the hooks
    // the navigation layer installs: this layer cannot name its class).
    void setNavMesh(NavMesh* navMesh);
    struct NavigationHooks {
        void (*retain)(NavMesh*) = nullptr;
        void (*release)(NavMesh*) = nullptr;
        void (*update)(NavMesh*, float) = nullptr;
        void (*debugDraw)(NavMesh*, Renderer*) = nullptr;
    };
    static void setNavigationHooks(const NavigationHooks& hooks);
    // The 3D physics layer makes, holds, steps and draws a scene's world through these.
    struct PhysicsHooks {
        Physics3DWorld* (*create)() = nullptr;  // retained for the scene
        void (*retain)(Physics3DWorld*) = nullptr;
        void (*release)(Physics3DWorld*) = nullptr;
        void (*step)(Physics3DWorld*, float) = nullptr;
        void (*debugDraw)(Physics3DWorld*, Renderer*) = nullptr;
    };
    static void setPhysicsHooks(const PhysicsHooks& hooks);
    void setNavMeshDebugCamera(Camera* camera);
    Camera* getNavMeshDebugCamera() const { return _navMeshDebugCamera; }

    // Visits the tree once for each visible camera in render order, that camera being the visiting
    // one (nodes draw for the cameras in their mask), then has the renderer draw. An eye transform
    // and projection (one per view) become the camera's own.
    virtual void render(Renderer* renderer, const Mat4& eyeTransform, const Mat4* eyeProjection = nullptr);
    virtual void render(Renderer* renderer, const Mat4* eyeTransforms, const Mat4* eyeProjections,
                        unsigned int multiViewCount);

protected:
    friend class Camera;  // cameras enter and leave the list themselves
    template <typename T>
    static void drawOverlay(Renderer* renderer, Camera* camera, T* what, void (*retain)(T*), void (*release)(T*),
                            void (*draw)(T*, Renderer*));

    Camera* _defaultCamera = nullptr;
    std::vector<Camera*> _cameras;
    bool _cameraOrderDirty = true;
    Physics3DWorld* _physics3DWorld = nullptr;
    NavMesh* _navMesh = nullptr;
    Camera* _physics3DDebugCamera = nullptr;  // retained
    Camera* _navMeshDebugCamera = nullptr;    // retained
};

}  // namespace engine
