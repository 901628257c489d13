#pragma once
#include <string>

namespace engine {

enum class TargetPlatform {
    OS_WINDOWS = 0,
    OS_LINUX = 1,
    OS_MAC = 2,
    OS_ANDROID = 3,
    OS_IPHONE = 4,
    OS_IPAD = 5,
};

enum class LanguageType {
    ENGLISH = 0,
    CHINESE,
    FRENCH,
    ITALIAN,
    GERMAN,
    SPANISH,
    DUTCH,
    RUSSIAN,
    KOREAN,
    JAPANESE,
    HUNGARIAN,
    PORTUGUESE,
    ARABIC,
    NORWEGIAN,
    POLISH,
    TURKISH,
    UKRAINIAN,
    ROMANIAN,
    BULGARIAN,
    VIETNAMESE
};

class ApplicationProtocol {
public:
    virtual ~ApplicationProtocol() = default;
    // Called once the loop runs; false ends the application.
    virtual bool startApplication() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    virtual void setAnimationInterval(float interval) = 0;
    virtual void initContextAttributes() {}
    virtual LanguageType getCurrentLanguage() = 0;
    virtual const char* getCurrentLanguageCode() = 0;
    virtual TargetPlatform getTargetPlatform() = 0;
    virtual std::string getVersion() = 0;
    virtual bool openURL(const std::string& url) = 0;
};

// The one application of the process: the last one constructed.
class Application : public ApplicationProtocol {
public:
    Application();
    ~Application() override;
    static Application* getInstance();

    // The main loop: starts the application, then runs frames until the director ends.
    virtual int run();

    // From now on SIGTERM and SIGINT only ask the main loop to end at its next pass, as closing the
    // window does, so that the normal shut-down runs; a second one ends the process at once.
    static void stopOnTerminationSignals();
    // The signal that asked the loop to end, or 0.
    static int stopSignal();
    // Work of the program's own run once per frame of the main loop, after the window's events
    // (another toolkit's windows, whose events must go on with the frames); null: none.
    static void setFrameHook(void (*hook)());

    void setAnimationInterval(float interval) override;
    float getAnimationInterval() const { return _animationInterval; }
    LanguageType getCurrentLanguage() override;
    const char* getCurrentLanguageCode() override;
    TargetPlatform getTargetPlatform() override { return TargetPlatform::OS_LINUX; }
    std::string getVersion() override { return ""; }
    bool openURL(const std::string& url) override;

protected:
    float _animationInterval = 1.0f / 60.0f;
};

// Version text of the engine layer.
const char* engineVersion();

}  // namespace engine
