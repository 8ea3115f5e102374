/*
 * Makes and checks profile ids, loads a profile from its XML file, and packs the two end-of-game
 * flags into one number tied to the ids. Loading runs in a fixed order: name, ids, settings, then
 * the integrity value, which can only be checked once the slot holds its final ids. Changing
 * either id later changes what EncodeIntegrity returns and makes an earlier value likely to be
 * refused.
 */
#include "game/shell/Profile.h"

#include <cstring>
#include <random>
#include <string>

#include "core/Log.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "game/shell/AttributeReaders.h"
#include "gui/XmlValues.h"

namespace game
{

namespace
{

constexpr size_t kNameLength = 15;

// Layout of the integrity value before the offset is added: the bits under
// kIdMask come from the ids, the two flags sit above them.
constexpr uint16_t kIdMask = 0x01FF;
constexpr uint16_t kCompletedBit = 1u << 10;
constexpr uint16_t kUnlockPendingBit = 1u << 13;
constexpr uint16_t kOffset = 0x2B5D;

// Mixes one character of each id into 9 bits. With 'a' (97) in the first and '0' (48) in the
// second, 97 * 31 + 48 * 7 = 3343, and the mask leaves 271.
uint16_t IdValue(const ProfileId& uid, const ProfileId& ceUid)
{
    return static_cast<uint16_t>((uint8_t(uid.text[3]) * 31u + uint8_t(ceUid.text[6]) * 7u) & kIdMask);
}

// Copies a valid id; false (and the id left as it was) otherwise.
bool AssignId(ProfileId& id, std::string_view text)
{
    if (!IsValidProfileId(text))
        return false;
    std::memcpy(id.text, text.data(), kProfileIdLength);
    id.text[kProfileIdLength] = 0;
    return true;
}

} // namespace

bool IsValidProfileId(std::string_view text)
{
    if (text.size() != size_t(kProfileIdLength))
        return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')))
            return false;
    return true;
}

ProfileId MakeProfileId()
{
    static std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<int> draws(0, 35);
    // Starts zeroed, so the byte after the eight characters is already the terminator.
    ProfileId id;
    for (int i = 0; i < kProfileIdLength; ++i)
    {
        const int draw = draws(generator);
        id.text[i] = draw < 10 ? char('0' + draw) : char('a' + draw - 10);
    }
    return id;
}

void CProfile::Reset()
{
    *this = CProfile();
}

void CProfile::CopyFrom(const mw::core::CFixedString& name)
{
    m_Name.AssignN(static_cast<const char16_t*>(name.RawChars()), name.Length());
}

int16_t CProfile::EncodeIntegrity() const
{
    uint16_t raw = IdValue(m_Uid, m_CeUid);
    if (m_GameCompleted)
        raw |= kCompletedBit;
    if (m_UnlockPending)
        raw |= kUnlockPendingBit;
    // With an id value of 271 and only the completed flag set, raw is 271 + 1024 = 1295 and the
    // result is 1295 + 11101 = 12396.
    return static_cast<int16_t>(static_cast<uint16_t>(raw + kOffset));
}

void CProfile::DecodeIntegrity(int16_t value)
{
    // Undoes the offset in 16-bit unsigned arithmetic, so any input wraps instead of overflowing:
    // 12396 gives 1295, whose low 9 bits are 271 and whose bit 10 is set.
    const uint16_t raw = static_cast<uint16_t>(static_cast<uint16_t>(value) - kOffset);
    const bool matches = (raw & kIdMask) == IdValue(m_Uid, m_CeUid);
    m_GameCompleted = matches && (raw & kCompletedBit) != 0;
    m_UnlockPending = matches && (raw & kUnlockPendingBit) != 0;
}

bool CProfile::LoadXml(const char16_t* path)
{
    mw::core::CSettings document;
    if (!path || !document.LoadXmlFromFile(path))
        return false;
    const mw::core::CSettingsGroup& element = document.GetFirstChild();

    std::u16string name = mw::core::Utf8ToWide(mw::gui::GetValueText(element, "name"));
    if (name.size() > kNameLength)
    {
        // Never keep half of a surrogate pair.
        size_t keep = kNameLength;
        if (name[keep - 1] >= 0xD800 && name[keep - 1] <= 0xDBFF)
            --keep;
        name.resize(keep);
    }
    m_Name.AssignN(name.data(), name.size());

    // Both ids are read into locals first, so a bad second id does not leave the slot with one new
    // id and one old.
    ProfileId uid;
    ProfileId ceUid;
    if (!AssignId(uid, mw::gui::GetValueText(element, "uid")) ||
        !AssignId(ceUid, mw::gui::GetValueText(element, "ce_uid")))
    {
        mw::core::CLog::GetInstance().PrintW("game", 2, u"Profile file %ls has no valid ids", path);
        return false;
    }
    m_Uid = uid;
    m_CeUid = ceUid;

    bool readable = ReadUShortAttribute(element, "sound_vol", m_Settings.soundVolume);
    // The read stands before the && so that it still runs after an earlier value has failed;
    // swapped, one bad value would skip all later ones.
    readable = ReadUShortAttribute(element, "music_vol", m_Settings.musicVolume) && readable;
    readable = ReadUShortAttribute(element, "voice_vol", m_Settings.voiceVolume) && readable;
    readable = ReadBoolAttribute(element, "custom_cursors", m_Settings.customCursors) && readable;
    readable = ReadUShortAttribute(element, "difficulty", m_Settings.difficulty) && readable;

    // A missing or unreadable value clears both flags, as a wrong one does.
    int16_t integrity = 0;
    const bool hasIntegrity = mw::gui::FindValueText(element, "d") != nullptr;
    const bool integrityRead = ReadShortAttribute(element, "d", integrity);
    readable = integrityRead && readable;
    if (hasIntegrity && integrityRead)
        DecodeIntegrity(integrity);
    else
        m_GameCompleted = m_UnlockPending = false;
    if (!readable)
        mw::core::CLog::GetInstance().PrintW("game", 2, u"Profile file %ls: a value that is no number was ignored",
                                             path);
    return true;
}

} // namespace game
