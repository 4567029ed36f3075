/*
 * Runs the table on its own thread at one end of a socket pair while the test uses the other; the
 * exit status, error text and log are settled only once Finish has joined that thread.
 */
#include "server_peer/TableHarness.h"

#include "server_peer/TableClient.h"

#include <cstdlib>
#include <sys/socket.h>
#include <unistd.h>

InProcessTable::~InProcessTable()
{
    if (m_Thread.joinable()) Finish();
    free(m_pBuffer);
}

bool InProcessTable::Start(const TABLE_OPTIONS& options)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, m_fds) != 0) return false;
    m_pLog = open_memstream(&m_pBuffer, &m_nSize);
    if (!m_pLog) return false;
    m_Thread = std::thread([this, options] {
        CServerLink link(m_fds[0], ProcessFrameKeys());
        link.SetLog(m_pLog);
        try {
            CTable(link, options).Run();
            m_nExit = PEER_EXIT_OK;
        } catch (const PeerFailure& f) {
            m_nExit = f.nCode;
            m_Error = f.text;
        }
    });
    return true;
}

int InProcessTable::Finish()
{
    // Closed before the join, so a table still reading meets the end of the stream.
    if (m_fds[1] >= 0) ::close(m_fds[1]);
    m_fds[1] = -1;
    if (m_Thread.joinable()) m_Thread.join();
    if (m_pLog) {
        // fclose brings m_pBuffer and m_nSize up to date, so the copy must follow it.
        std::fclose(m_pLog);
        m_pLog = nullptr;
        m_Log.assign(m_pBuffer, m_nSize);
    }
    return m_nExit;
}

std::vector<std::string> VisibleEndLines(const std::string& log)
{
    std::vector<std::string> lines = EndLines(log);
    for (std::string& line : lines) {
        size_t seat = line.find(" SEAT ");
        if (seat == std::string::npos || line.compare(seat + 6, 2, "0 ") == 0) continue;
        size_t hand = line.find(" HAND ");
        size_t count = line.find(' ', hand + 6);
        size_t sets = line.find(" SETS ");
        // The count stays and the tiles go: " HAND 2 11 12 SETS 0" becomes " HAND 2 * SETS 0".
        line.replace(count, sets - count, " *");
    }
    return lines;
}
