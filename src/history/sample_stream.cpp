// The stream's sink list: fed in order, and safe against a sink that stops itself or another
// while it is fed (a record whose write failed).
#include "history/sample_stream.h"

#include <algorithm>

namespace pelmar::history {

void SampleStream::Add(SampleSink& sink) {
    if (Feeds(sink)) return;
    m_sinks.push_back(&sink);
    if (m_meter) sink.OnMeter(*m_meter);
}

void SampleStream::Remove(SampleSink& sink) {
    m_sinks.erase(std::remove(m_sinks.begin(), m_sinks.end(), &sink), m_sinks.end());
}

bool SampleStream::Feeds(const SampleSink& sink) const {
    return std::find(m_sinks.begin(), m_sinks.end(), &sink) != m_sinks.end();
}

void SampleStream::SetMeter(const MeterIdentity& meter) {
    m_meter = meter;
    // A copy, as a sink told the meter may start or stop others (a record that is refused).
    const std::vector<SampleSink*> sinks = m_sinks;
    for (SampleSink* sink : sinks) {
        if (Feeds(*sink)) sink->OnMeter(meter);
    }
}

void SampleStream::Take(const Sample& sample) {
    m_history.Append(sample);
    const std::vector<SampleSink*> sinks = m_sinks;
    for (SampleSink* sink : sinks) {
        if (Feeds(*sink)) sink->OnSample(sample);
    }
}

}  // namespace pelmar::history
