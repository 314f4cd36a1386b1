/*
 * Wraps registry access so that each call opens one key, reads or writes one named value, then
 * closes the key again. The Save and Load templates supply the open, the error report and the
 * close around a small lambda that does the actual read or write. Integers and booleans are stored
 * as text, and short strings as raw bytes cut to kShortMax. Loads give the caller's fallback for
 * an empty or missing value, or for a key that cannot be opened.
 */
#include "app/QnRegistryComponent.h"

#include "framework/Dialogs.h"
#include "framework/FormLoader.h"
#include "framework/Registry.h"

namespace pellix {

namespace {

// Byte limit for short strings: saves cut values to this length, and loads read into a buffer of
// this size.
constexpr int kShortMax = 255;

// Opens key (creating it) for one save; says so and does nothing when it cannot.
template <class Write>
void Save(const std::string& key, Write write) {
    // Passing true to OpenKey creates a missing key, so the message box appears only when the key
    // can be neither opened nor created.
    TRegistry registry(KEY_ALL_ACCESS);
    if (!registry.OpenKey(key, true)) {
        MessageDlg("The specified key does not exist. The setting was not saved.", TMsgDlgType::mtInformation, mbOK);
        return;
    }
    write(registry);
    registry.CloseKey();
}

// Opens key (creating it) for one load; a key that cannot be opened gives fallback.
template <class T, class Read>
T Load(const std::string& key, const T& fallback, Read read) {
    // Unlike Save, a key failure here shows a plain message and returns the caller's fallback
    // unchanged.
    TRegistry registry(KEY_ALL_ACCESS);
    if (!registry.OpenKey(key, true)) {
        ShowMessage("Error opening key");
        return fallback;
    }
    T result = read(registry);
    registry.CloseKey();
    return result;
}

}  // namespace

void TQnRegistry::SaveStringToRegistry(const std::string& key, const std::string& name, const std::string& value) {
    Save(key, [&](TRegistry& r) { r.WriteString(name, value); });
}

void TQnRegistry::SaveIntegerToRegistry(const std::string& key, const std::string& name, int32_t value) {
    // The integer is stored as text, not as a number value; LoadIntegerFromRegistry parses it back
    // with StrToInt, so 42 round-trips as "42".
    Save(key, [&](TRegistry& r) { r.WriteString(name, IntToStr(value)); });
}

void TQnRegistry::SaveBooleanToRegistry(const std::string& key, const std::string& name, bool value) {
    Save(key, [&](TRegistry& r) { r.WriteString(name, BooleanText(value)); });
}

void TQnRegistry::SaveShortToRegistry(const std::string& key, const std::string& name, const std::string& value) {
    // substr clamps the length: a 300-byte value keeps its first 255 bytes, and a shorter value is
    // kept whole; no length byte is written.
    std::string kept = value.substr(0, kShortMax);
    Save(key, [&](TRegistry& r) { r.WriteBinaryData(name, kept.data(), static_cast<int>(kept.size())); });
}

std::string TQnRegistry::LoadStringFromRegistry(const std::string& key, const std::string& name,
                                                const std::string& fallback) {
    return Load(key, fallback, [&](TRegistry& r) {
        std::string text = r.ReadString(name);
        // An empty stored string cannot be told apart from a missing one, so both give fallback.
        return text.empty() ? fallback : text;
    });
}

int32_t TQnRegistry::LoadIntegerFromRegistry(const std::string& key, const std::string& name, int32_t fallback) {
    return Load(key, fallback, [&](TRegistry& r) {
        std::string text = r.ReadString(name);
        return text.empty() ? fallback : StrToInt(text);
    });
}

bool TQnRegistry::LoadBooleanFromRegistry(const std::string& key, const std::string& name, bool fallback) {
    return Load(key, fallback, [&](TRegistry& r) {
        std::string text = r.ReadString(name);
        return text.empty() ? fallback : StrToBool(text);
    });
}

std::string TQnRegistry::LoadShortFromRegistry(const std::string& key, const std::string& name,
                                               const std::string& fallback) {
    return Load(key, fallback, [&](TRegistry& r) {
        char buffer[kShortMax];
        // The returned byte count decides the result: zero or less gives fallback, otherwise
        // exactly that many bytes from the buffer become the result.
        int count = r.ReadBinaryData(name, buffer, kShortMax);
        return count > 0 ? std::string(buffer, count) : fallback;
    });
}

bool TQnRegistry::AddKeyToRegistry(const std::string& key) {
    TRegistry registry(KEY_ALL_ACCESS);
    // Returns true whenever CreateKey returns.
    registry.CreateKey(key);
    return true;
}

bool TQnRegistry::DeleteKeyFromRegistry(const std::string& key) {
    TRegistry registry(KEY_ALL_ACCESS);
    // Opening with create set means a missing key is made first and then deleted; the key is
    // closed before DeleteKey runs.
    if (!registry.OpenKey(key, true)) {
        ShowMessage("Error opening key");
        return false;
    }
    registry.CloseKey();
    registry.DeleteKey(key);
    return true;
}

bool TQnRegistry::DeleteValueFromRegistry(const std::string& key, const std::string& name) {
    TRegistry registry(KEY_ALL_ACCESS);
    registry.OpenKey(key, false);  // a key that does not open makes the deletion fail
    return registry.DeleteValue(name);
}

// Registers the class name with TComponent as its parent and a factory, so form descriptions that
// name TQnRegistry can create it.
void RegisterQnRegistryClasses() { RegisterClassInfo("TQnRegistry", "TComponent", Factory<TQnRegistry>()); }

}  // namespace pellix
