#pragma once
#include <functional>
#include <string>

#include "2d/Component.h"

namespace engine {

// A component whose behaviour is a script: the script runtime loads the file, makes the script
// object and forwards the component's enter, exit and update calls to it. The engine layer knows
// no script engine, so the runtime installs those operations as hooks; without hooks the component
// has no script object and its calls do nothing.
class ComponentJS : public Component {
public:
    struct ScriptHooks {
        // Loads the script and makes its object; false when the script did not load.
        std::function<bool(ComponentJS*)> load;
        // Drops the script object of a component that goes away.
        std::function<void(ComponentJS*)> unload;
        // Calls the script object's function of that name with the value.
        std::function<void(ComponentJS*, const char* name, double value)> call;
        // The script object, or null.
        std::function<void*(const ComponentJS*)> scriptObject;
    };
    static void setScriptHooks(const ScriptHooks& hooks);

    static ComponentJS* create(const std::string& scriptFileName);
    ComponentJS() = default;
    explicit ComponentJS(const std::string& scriptFileName);
    ~ComponentJS() override;

    const std::string& getScriptFile() const { return _scriptFile; }
    bool isScriptLoaded() const { return _scriptLoaded; }
    void* getScriptObject() const;
    // Where the runtime keeps its holder of the script object.
    void* getScriptHolder() const { return _scriptHolder; }
    void setScriptHolder(void* holder) { _scriptHolder = holder; }

    void onEnter() override;
    void onExit() override;
    void update(float delta) override;

private:
    std::string _scriptFile;
    void* _scriptHolder = nullptr;
    bool _scriptLoaded = false;
};

}  // namespace engine
