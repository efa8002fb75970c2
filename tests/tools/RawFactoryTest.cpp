// The module's factory read raw, as a VST3 host's scanner sees it: loaded with the platform's
// own loader and asked through the VST3 SDK's interfaces only, with no framework in between.

// The SDK's interface headers do not build cleanly with this project's warnings.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "pluginterfaces/vst/ivstunits.h"
#pragma GCC diagnostic pop

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>

#if defined(_WIN32)
   #include <windows.h>
#else
   #include <dlfcn.h>
#endif

using namespace Steinberg;

namespace
{
// A non-empty environment value wins over the path compiled in as VERLANO_TEST_MODULE. The
// platform loader opens a file, not a folder, so a bundle path is extended to the binary inside
// it, while a path that already goes through Contents is kept as it is.
std::string modulePath()
{
    const auto* fromEnvironment = std::getenv ("VERLANO_VST3");
    std::string path = fromEnvironment != nullptr && *fromEnvironment != '\0' ? fromEnvironment : VERLANO_TEST_MODULE;

    // A bundle folder: the module inside it, as in the bundle layout of this platform.
    if (path.size() > 5 && path.compare (path.size() - 5, 5, ".vst3") == 0 && path.find ("/Contents/") == std::string::npos
        && path.find ("\\Contents\\") == std::string::npos)
    {
        const auto slash = path.find_last_of ("/\\");
        // Cuts the bundle's bare name out of the path. For "/b/Foo.vst3" the size is 11 and the
        // slash is at 2, so 11 - 2 - 6 = 3 characters from index 3 give "Foo". With no slash, npos
        // + 1 wraps to 0 and the length still comes out right.
        const auto name = path.substr (slash + 1, path.size() - slash - 6);
#if defined(_WIN32)
        path += "\\Contents\\x86_64-win\\" + name + ".vst3";
#else
        path += "/Contents/x86_64-linux/" + name + ".so";
#endif
    }

    return path;
}

// The platform's loader, and the entry points the VST3 module conventions ask a host to call.
class Module
{
public:
    explicit Module (const std::string& path)
    {
#if defined(_WIN32)
        handle = LoadLibraryA (path.c_str());
#else
        // RTLD_NOW resolves the module's undefined symbols here, so a missing one shows up as a
        // null handle and not as a crash in the middle of a test.
        handle = dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL);
#endif
    }

    // Unloading takes the module's code away, so the function pointers from symbol() and the
    // objects its factory made must not be used after this.
    ~Module()
    {
        if (handle == nullptr)
            return;

#if defined(_WIN32)
        FreeLibrary ((HMODULE) handle);
#else
        dlclose (handle);
#endif
    }

    // Gives null both when the module did not load and when it has no such export. The caller
    // casts the result to the right function type, which nothing here can check.
    void* symbol (const char* name) const
    {
        if (handle == nullptr)
            return nullptr;

#if defined(_WIN32)
        return (void*) GetProcAddress ((HMODULE) handle, name);
#else
        return dlsym (handle, name);
#endif
    }

    bool enter() const
    {
#if defined(_WIN32)
        auto* entry = (bool (*)()) symbol ("InitDll");
        return entry != nullptr && entry();
#else
        // The Linux entry point takes the module handle as its argument, while the Windows one
        // takes none, so the two casts differ.
        auto* entry = (bool (*) (void*)) symbol ("ModuleEntry");
        return entry != nullptr && entry (handle);
#endif
    }

    // False means that the export is missing or that the function itself reported failure.
    bool exit() const
    {
        auto* exitFunction = (bool (*)()) symbol (entryAndExitNames[1]);
        return exitFunction != nullptr && exitFunction();
    }

#if defined(_WIN32)
    static constexpr std::array<const char*, 2> entryAndExitNames { "InitDll", "ExitDll" };
#else
    // The order matters: exit() looks up element 1, and the entry test names element 0 in its
    // failure message.
    static constexpr std::array<const char*, 2> entryAndExitNames { "ModuleEntry", "ModuleExit" };
#endif

    // Public so that the fixture can tell a failed load from a missing export. On Windows it holds
    // the HMODULE as a plain pointer.
    void* handle = nullptr;
};

using ClassId = std::array<unsigned char, 16>;

// The 16 bytes as a VST3 host stores them: two fixed words, then "Slvk" and "Vrln". The SDK
// keeps Windows' COM byte order for the first eight bytes on Windows and plain order elsewhere.
#if COM_COMPATIBLE
constexpr ClassId componentClassId { 0x01, 0xEF, 0xCD, 0xAB, 0x82, 0x91, 0xEB, 0xFA, 'S', 'l', 'v', 'k', 'V', 'r', 'l', 'n' };
// COM order reverses the first four bytes as one word and the next four as two pairs: AB CD EF 01
// becomes 01 EF CD AB, and 12 34 AB CD becomes 34 12 CD AB. The last eight bytes are the same in
// both orders, so an edit to one table needs the matching edit in the other.
constexpr ClassId controllerClassId { 0x01, 0xEF, 0xCD, 0xAB, 0x34, 0x12, 0xCD, 0xAB, 'S', 'l', 'v', 'k', 'V', 'r', 'l', 'n' };
#else
constexpr ClassId componentClassId { 0xAB, 0xCD, 0xEF, 0x01, 0x91, 0x82, 0xFA, 0xEB, 'S', 'l', 'v', 'k', 'V', 'r', 'l', 'n' };
constexpr ClassId controllerClassId { 0xAB, 0xCD, 0xEF, 0x01, 0x12, 0x34, 0xAB, 0xCD, 'S', 'l', 'v', 'k', 'V', 'r', 'l', 'n' };
#endif

// Copies the ID into an array that compares by value. A raw TUID is a char array, and == on two of
// those would compare addresses.
ClassId bytesOf (const TUID id)
{
    ClassId bytes;
    std::memcpy (bytes.data(), id, bytes.size());
    return bytes;
}

// Widens one char to one UTF-16 unit, which is right for plain ASCII text only.
std::u16string utf16 (const char* ascii)
{
    return std::u16string (ascii, ascii + std::strlen (ascii));
}

// The SDK's char16 need not be the same type as char16_t, hence the cast. The text must end in a
// zero, since the length is found by looking for it.
std::u16string utf16 (const char16* text)
{
    return std::u16string (reinterpret_cast<const char16_t*> (text));
}

// A non-null result carries a reference of its own, which the caller must release. The cast from
// void* is unchecked, so Interface and iid have to name the same interface.
template <typename Interface>
Interface* queryInterface (FUnknown* object, const TUID iid)
{
    void* result = nullptr;

    if (object == nullptr || object->queryInterface (iid, &result) != kResultOk)
        return nullptr;

    return static_cast<Interface*> (result);
}

// The module is loaded once for the whole suite and shared through the static members. Each test
// therefore has to give back the references it takes and leave the factory as it found it.
class RawFactory : public testing::Test
{
protected:
    // Follows a host's order: load, call the entry point, then ask for the factory. A failure is
    // only recorded here, and SetUp and the entry point test report it.
    static void SetUpTestSuite()
    {
        module = new Module (modulePath());

        if (module->handle == nullptr)
            return;

        entered = module->enter();

        using GetFactory = IPluginFactory* (PLUGIN_API*) ();

        if (auto* getFactory = (GetFactory) module->symbol ("GetPluginFactory"))
            factory = getFactory();
    }

    // Runs the setup backwards. The factory's release() is code inside the module, so it must come
    // before the module's exit function and before the unload.
    static void TearDownTestSuite()
    {
        if (factory != nullptr)
            factory->release();

        factory = nullptr;

        // The exit call is made only to match an entry call that succeeded.
        if (entered)
            module->exit();

        delete module;
        module = nullptr;
    }

    // A fatal failure in SetUp makes GoogleTest skip the test body, which is why the tests can use
    // module and factory without checking them for null.
    void SetUp() override
    {
        ASSERT_NE (module->handle, nullptr) << "cannot load " << modulePath();
        ASSERT_NE (factory, nullptr) << "GetPluginFactory gave no factory";
    }

    static inline Module* module = nullptr;
    static inline bool entered = false;
    static inline IPluginFactory* factory = nullptr;
};
} // namespace

TEST_F (RawFactory, ExportsTheFactoryAndTheModuleEntryPoints)
{
    EXPECT_NE (module->symbol ("GetPluginFactory"), nullptr);

    for (const auto* name : Module::entryAndExitNames)
        EXPECT_NE (module->symbol (name), nullptr) << name;

    EXPECT_TRUE (entered) << Module::entryAndExitNames[0] << " failed";
}

TEST_F (RawFactory, NamesTheMakerWithUnicodeClassInformation)
{
    PFactoryInfo info;
    ASSERT_EQ (factory->getFactoryInfo (&info), kResultOk);

    EXPECT_STREQ (info.vendor, "Solvik");
    EXPECT_STREQ (info.url, "https://solvik.example");
    EXPECT_STREQ (info.email, "support@solvik.example");
    EXPECT_NE (info.flags & PFactoryInfo::kUnicode, 0);

    // Only the presence of the newer interfaces matters here, so each reference is given back at
    // once.
    auto* factory2 = queryInterface<IPluginFactory2> (factory, IPluginFactory2_iid);
    ASSERT_NE (factory2, nullptr);
    factory2->release();
    auto* factory3 = queryInterface<IPluginFactory3> (factory, IPluginFactory3_iid);
    ASSERT_NE (factory3, nullptr);
    factory3->release();
}

// JUCE 7.0.5's wrapper has no compatibility class ("Plugin Compatibility Class"): the factory
// holds the audio component and the edit controller, nothing else.
TEST_F (RawFactory, HoldsTheComponentAndTheControllerOnly)
{
    EXPECT_EQ (factory->countClasses(), 2);
}

TEST_F (RawFactory, DescribesEachClassWithItsIdCategoryAndNames)
{
    struct Expected
    {
        const char* category;
        // Refers to the namespace-level constants, which outlive the table.
        const ClassId& id;
    };

    // The position in this table is the class index in the factory, so the test also fixes the
    // order: component first, controller second.
    const Expected classes[] = {
        { kVstAudioEffectClass, componentClassId },
        { kVstComponentControllerClass, controllerClassId },
    };

    // Pins the text behind the SDK's constants. Without this, a changed constant could alter the
    // expected and the actual category together and go unnoticed.
    ASSERT_STREQ (kVstAudioEffectClass, "Audio Module Class");
    ASSERT_STREQ (kVstComponentControllerClass, "Component Controller Class");

    auto* factory2 = queryInterface<IPluginFactory2> (factory, IPluginFactory2_iid);
    auto* factory3 = queryInterface<IPluginFactory3> (factory, IPluginFactory3_iid);
    ASSERT_NE (factory2, nullptr);
    ASSERT_NE (factory3, nullptr);

    // The second bound keeps the index inside the two-row table if the factory reports more
    // classes. The exact count has a test of its own.
    for (int i = 0; i < factory->countClasses() && i < 2; ++i)
    {
        const auto& expected = classes[i];
        SCOPED_TRACE (expected.category);

        PClassInfo info;
        ASSERT_EQ (factory->getClassInfo (i, &info), kResultOk);
        EXPECT_STREQ (info.category, expected.category);
        EXPECT_STREQ (info.name, "Verlano - Orbinalia");
        EXPECT_EQ (bytesOf (info.cid), expected.id);
        EXPECT_EQ (info.cardinality, PClassInfo::kManyInstances);

        PClassInfo2 info2;
        ASSERT_EQ (factory2->getClassInfo2 (i, &info2), kResultOk);
        EXPECT_EQ (bytesOf (info2.cid), expected.id);
        EXPECT_STREQ (info2.category, expected.category);
        EXPECT_STREQ (info2.name, "Verlano - Orbinalia");
        EXPECT_STREQ (info2.subCategories, "Fx");
        EXPECT_STREQ (info2.vendor, "Solvik");
        EXPECT_STREQ (info2.version, "1.1.0");
        // Searching backwards from position 0 can match only at the very start, so "VST 3.7" gives
        // 0 and any other beginning gives npos.
        EXPECT_EQ (std::string (info2.sdkVersion).rfind ("VST 3.", 0), 0u) << info2.sdkVersion;
        EXPECT_EQ (info2.classFlags, 0u);

        PClassInfoW infoW;
        ASSERT_EQ (factory3->getClassInfoUnicode (i, &infoW), kResultOk);
        EXPECT_EQ (bytesOf (infoW.cid), expected.id);
        EXPECT_EQ (utf16 (infoW.name), utf16 ("Verlano - Orbinalia"));
        EXPECT_EQ (utf16 (infoW.vendor), utf16 ("Solvik"));
        EXPECT_EQ (utf16 (infoW.version), utf16 ("1.1.0"));
        // This field stays 8-bit even in the Unicode structure, so it is compared as a C string,
        // unlike the name, vendor and version.
        EXPECT_STREQ (infoW.subCategories, "Fx");
    }

    factory2->release();
    factory3->release();
}

// What a host does next with those IDs: create both halves, let the component name its
// controller, connect them, and read the program list a VST3 host shows.
TEST_F (RawFactory, CreatesAComponentThatNamesItsControllerAndAProgramWithAName)
{
    // The factory takes IDs as char data, so the unsigned constants are copied into TUIDs first.
    TUID componentId, controllerId;
    std::memcpy (componentId, componentClassId.data(), sizeof (TUID));
    std::memcpy (controllerId, controllerClassId.data(), sizeof (TUID));

    void* object = nullptr;
    ASSERT_EQ (factory->createInstance (componentId, Vst::IComponent_iid, &object), kResultOk);
    auto* component = static_cast<Vst::IComponent*> (object);
    // A null host context is passed on purpose of the test's scope: both halves have to initialise
    // with no host object to ask.
    ASSERT_EQ (component->initialize (nullptr), kResultOk);

    TUID named {};
    ASSERT_EQ (component->getControllerClassId (named), kResultOk);
    EXPECT_EQ (bytesOf (named), controllerClassId);

    // The wrapper's private interface, by which its controller finds the processor.
    const TUID privateProcessorId = INLINE_UID (0x0101ABAB, 0xABCDEF01, 0x536C766B, 0x56726C6E);
    // Asked for as FUnknown because the test needs only to see that the interface exists and to
    // release it.
    auto* privateProcessor = queryInterface<FUnknown> (component, privateProcessorId);
    EXPECT_NE (privateProcessor, nullptr);

    if (privateProcessor != nullptr)
        privateProcessor->release();

    object = nullptr;
    ASSERT_EQ (factory->createInstance (controllerId, Vst::IEditController_iid, &object), kResultOk);
    auto* controller = static_cast<Vst::IEditController*> (object);
    ASSERT_EQ (controller->initialize (nullptr), kResultOk);

    // Each connect() call tells one side about the other, so the link is made in both directions
    // and later undone in both.
    auto* componentPoint = queryInterface<Vst::IConnectionPoint> (component, Vst::IConnectionPoint_iid);
    auto* controllerPoint = queryInterface<Vst::IConnectionPoint> (controller, Vst::IConnectionPoint_iid);
    ASSERT_NE (componentPoint, nullptr);
    ASSERT_NE (controllerPoint, nullptr);
    componentPoint->connect (controllerPoint);
    controllerPoint->connect (componentPoint);

    EXPECT_EQ (controller->getParameterCount(), 26);

    auto* units = queryInterface<Vst::IUnitInfo> (controller, Vst::IUnitInfo_iid);
    ASSERT_NE (units, nullptr);
    // Fatal, because list 0 is read next.
    ASSERT_GE (units->getProgramListCount(), 1);

    Vst::ProgramListInfo list {};
    ASSERT_EQ (units->getProgramListInfo (0, list), kResultOk);
    EXPECT_EQ (list.programCount, 1);

    Vst::String128 programName {};
    // Program names are looked up by the list's own ID, not by its index, so the ID comes from the
    // list information read above.
    ASSERT_EQ (units->getProgramName (list.id, 0, programName), kResultOk);
    EXPECT_FALSE (utf16 (programName).empty()) << "program 0 has no name";

    // The order of the shutdown matters: disconnect while both halves are alive, drop the extra
    // interfaces, terminate each half, and only then give up the references from createInstance.
    units->release();
    componentPoint->disconnect (controllerPoint);
    controllerPoint->disconnect (componentPoint);
    componentPoint->release();
    controllerPoint->release();
    controller->terminate();
    component->terminate();
    controller->release();
    component->release();
}
