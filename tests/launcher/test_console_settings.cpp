// The editor's console settings: the four keys in order, the defaults unless
// the user chose another face, QuickEdit off in every case.
#include "RecordingRegistry.h"
#include "launcher/uRvStart.ConsoleSettings.h"
#include <gtest/gtest.h>

namespace {

const QString Rv = QStringLiteral("/opt/carvantis/bin/rv");

// The six writes expected for one key, in order and spelt as TRecordingRegistry logs them.
QStringList DefaultsFor(const QString& key)
{
    return {key + "|FaceName=Lucida Console", key + "|FontFamily=0x36",     key + "|FontSize=0x120000",
            key + "|FontWeight=0x190",        key + "|WindowPosition=0x0", key + "|QuickEdit=0x0"};
}

TEST(ConsoleSettings, FourKeysInOrderNamedAfterTheEditorsFile)
{
    EXPECT_EQ(ConsoleSettingsKeys(Rv),
              QStringList({"Console\\_opt_carvantis_bin_rv", "Console\\Carvantis", "Console\\Velmora.Carvantis",
                           "Console\\Rv.exe"}));
    // Backslashes become underscores just as slashes do, since a backslash would start a subkey;
    // the colon stays.
    EXPECT_EQ(ConsoleSettingsKeys(QStringLiteral("C:\\Apps\\X\\Rv.exe")).front(), "Console\\C:_Apps_X_Rv.exe");
}

TEST(ConsoleSettings, NewKeysGetTheDefaults)
{
    TRecordingRegistry reg;
    PrepareFontSettings(reg, Rv);
    QStringList expected;
    for (const QString& key : ConsoleSettingsKeys(Rv))
        expected << DefaultsFor(key);
    // Compares the whole log, so the order across keys counts too: four keys with six writes each
    // make 24 entries.
    EXPECT_EQ(reg.Writes, expected);
}

struct TFaceCase {
    const char* name;
    std::optional<QString> face;  // none: no FaceName value
    bool keepsFont;
};

class ConsoleSettingsFace : public testing::TestWithParam<TFaceCase> {};

TEST_P(ConsoleSettingsFace, OwnFaceKeepsItsValues)
{
    const TFaceCase& c = GetParam();
    const QString key = QStringLiteral("Console\\Carvantis");
    TRecordingRegistry reg;
    if (c.face)
        reg.Put(key, "FaceName", *c.face);
    // Differs from the default 0x120000, so an overwritten size can be told from a kept one.
    reg.Put(key, "FontSize", int32_t(0x100000));
    SetSettings(reg, key);
    if (c.keepsFont) {
        EXPECT_EQ(reg.Writes, QStringList{key + "|QuickEdit=0x0"});
        EXPECT_EQ(reg.Get(key, "FontSize"), TRecordingRegistry::TValue(int32_t(0x100000)));
    } else {
        EXPECT_EQ(reg.Writes, DefaultsFor(key));
        EXPECT_EQ(reg.Get(key, "FontSize"), TRecordingRegistry::TValue(int32_t(0x120000)));
    }
}

// The default face is recognised in any letter case and then gets all six values again. A missing
// FaceName is treated the same way, but an empty one counts as another face and keeps its font,
// leaving QuickEdit as the single write.
INSTANTIATE_TEST_SUITE_P(Cases, ConsoleSettingsFace,
                         testing::Values(TFaceCase{"Consolas", QStringLiteral("Consolas"), true},
                                         TFaceCase{"LucidaUpperCase", QStringLiteral("LUCIDA CONSOLE"), false},
                                         TFaceCase{"Lucida", QStringLiteral("Lucida Console"), false},
                                         TFaceCase{"NoFaceName", std::nullopt, false},
                                         TFaceCase{"EmptyFace", QString(), true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ConsoleSettings, AKeyThatCannotBeWrittenStopsThePreparation)
{
    TRecordingRegistry reg;
    reg.FailOnClose = true;
    EXPECT_THROW(PrepareFontSettings(reg, Rv), ERegistryException);
    // The six values are logged before closing the key throws, and the exception ends the run over
    // the keys, so the count is 6 and not 24.
    EXPECT_EQ(reg.Writes.size(), 6);  // the first key only
}

} // namespace
