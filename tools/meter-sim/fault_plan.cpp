// Counts the transfers and picks the one fault each is due for; when two are asked of the
// same read, the harder one wins (EIO, then empty, then short).
#include "fault_plan.h"

#include <algorithm>
#include <cerrno>

#include "number_codec.h"

namespace metersim {

WriteAnswer FaultPlan::OnWrite() {
    ++m_writes;
    WriteAnswer answer;
    if (m_writes == m_config.failWriteAt) {
        answer.error = EIO;
        answer.played = "command block " + std::to_string(m_writes) + " answered EIO";
    }
    return answer;
}

ReadAnswer FaultPlan::OnRead() {
    ++m_reads;
    ReadAnswer answer;
    const std::string which = "read " + std::to_string(m_reads) + " of DATA.TXT";
    if (m_reads == m_config.stallReadAt && m_config.stallSeconds > 0) {
        answer.stallSeconds = m_config.stallSeconds;
        answer.played = which + " stalled " + FormatFixed(m_config.stallSeconds, 3) + " s";
    }
    auto play = [&](const std::string& what) {
        answer.played = answer.played.empty() ? which + " " + what : answer.played + ", " + what;
    };
    if (m_reads == m_config.failReadAt) {
        answer.error = EIO;
        play("answered EIO");
    } else if (m_reads == m_config.emptyReadAt) {
        answer.bytes = 0;
        play("answered with no bytes");
    } else if (m_reads == m_config.shortReadAt) {
        answer.bytes = std::min(m_config.shortReadBytes, kBlockSize);
        play("answered with " + std::to_string(answer.bytes) + " bytes");
    }
    if (!m_gone && m_config.vanishAfterPolls != 0 && m_polls >= m_config.vanishAfterPolls) {
        m_gone = true;
        answer.goAway = true;
        play("answered poll " + std::to_string(m_polls) + ", then the disk goes away");
    }
    return answer;
}

}  // namespace metersim
