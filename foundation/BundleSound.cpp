#include "foundation/BundleSound.h"

#include "platform/av/SystemSound.h"
#include "platform/ns/Bundle.h"
#include "platform/ns/UserDefaults.h"

void playBundleSound(std::string_view name) {
    // The setting is read but, as shipped, silences nothing.
    [[maybe_unused]] const bool soundOn = ns::UserDefaults::standardUserDefaults()->boolForKey(kAppSoundFlagKey);
    const auto path = ns::Bundle::mainBundle()->pathForResource(name, "wav");
    if (!path) return;
    av::SystemSoundID sound = 0;
    if (av::createSystemSound(*path, sound) != av::SystemSoundStatus::Ok) return;
    // Each play makes its own sound, so the sound goes once it has been heard.
    av::setSystemSoundCompletion(sound, [](av::SystemSoundID played) { av::disposeSystemSound(played); });
    av::playSystemSound(sound);
}
