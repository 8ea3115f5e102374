#pragma once

#include <array>
#include <cstdint>

namespace mw::core
{

class CTimeManager;

// Counts frames and keeps a history of measured frame rates, measured in
// frame time (paused time does not count). The application owns one and
// ticks it once per frame from the update step.
class CFpsMeter
{
public:
    static constexpr int kHistorySize = 60;

    // Reads the given time manager's last frame time (null: the process-wide one).
    explicit CFpsMeter(CTimeManager* time = nullptr) : m_Time(time) {}

    // Counts the frame; once at least 1000 ms of frame time have passed
    // since the last measurement, takes a new rate and, when it is above 2,
    // enters it into the history.
    void Tick();

    // Frames per second at the last measurement (0 before the first).
    int16_t GetRate() const { return m_Rate; }
    // Newest first; 0 where no rate is recorded yet.
    const std::array<int16_t, kHistorySize>& GetHistory() const { return m_History; }
    // Frames counted since the last measurement.
    int32_t GetFrames() const { return m_Frames; }
    // Frame time of the last measurement in ms; negative before the first tick.
    int32_t GetLastMeasurementTime() const { return m_LastMeasurement; }

private:
    CTimeManager& Time() const;

    CTimeManager* m_Time;
    int32_t m_LastMeasurement = -1000;
    int32_t m_Frames = 0;
    int16_t m_Rate = 0;
    std::array<int16_t, kHistorySize> m_History{};
};

} // namespace mw::core
