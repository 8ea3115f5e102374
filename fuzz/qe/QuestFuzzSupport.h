#pragma once

// What the quest fuzz targets share: every quest of a database built and
// exercised the way the game uses a level (updates, hit tests at points
// drawn from the bytes, its state saved and loaded back).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "qe/Quest.h"
#include "qe/QuestDatabase.h"
#include "qe/QuestImage.h"
#include "qe/Scene.h"
#include "qe/StateBuffer.h"

namespace mw::fuzz
{

// A quest's state must take exactly its declared size and load back.
inline void SaveAndLoad(qe::CQuest& quest)
{
    qe::CStateWriter writer;
    writer.Allocate(quest.GetStateSize());
    if (!quest.SaveState(writer) || writer.GetLength() != quest.GetStateSize())
        std::abort();
    if (!quest.LoadState(writer.GetData(), writer.GetLength()))
        std::abort();
}

inline void Exercise(qe::CQuest& quest, const uint8_t* data, size_t size)
{
    for (size_t s = 0; s < quest.GetSceneCount(); ++s)
    {
        qe::CScene& scene = *quest.GetScene(s);
        scene.OnEnter();
        scene.Update();
        for (size_t i = 0; i + 4 <= size && i < 64; i += 4)
        {
            const int x = int(int16_t(data[i] | data[i + 1] << 8));
            const int y = int(int16_t(data[i + 2] | data[i + 3] << 8));
            scene.OfferClick(x, y, [](qe::CSceneObject&) { return false; });
        }
        scene.OnLeave(true);
    }
    SaveAndLoad(quest);
}

// Builds every quest of the database (by the ids of its records) and exercises it.
inline void ExerciseEveryQuest(const qe::CQuestDatabase& database, const uint8_t* data, size_t size)
{
    const uint8_t* image = database.GetImage();
    for (size_t at = qe::kImageHeaderBytes; image && at < database.GetImageSize();
         at += qe::ReadU32(image + at + qe::field::kQuestRecordSize))
    {
        std::unique_ptr<qe::CQuest> quest = database.CreateQuest(qe::ReadName(image + at), nullptr, nullptr);
        if (!quest)
            std::abort(); // every record's id finds a quest
        Exercise(*quest, data, size);
    }
}

} // namespace mw::fuzz
