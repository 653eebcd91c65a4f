// The drive services on Windows: the system's drive letters and uncached single-block
// transfers on the files at a drive's root.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "link/drive_services.h"

namespace pelmar {

struct Win32FileApi;  // platform/win32/win32_file_api.h

// Uncached transfers need the buffer's address and length in whole sectors; Windows refuses
// anything else, so these services refuse it too, also where the system would not.
constexpr std::size_t kSectorSize = 512;

class Win32DriveServices final : public DriveServices {
public:
    explicit Win32DriveServices(const Win32FileApi& api);
    Win32DriveServices();
    ~Win32DriveServices() override;
    Win32DriveServices(const Win32DriveServices&) = delete;
    Win32DriveServices& operator=(const Win32DriveServices&) = delete;

    DriveKind KindOfDrive(const char* root) override;
    FileHandle OpenForRead(const char* path) override;
    FileHandle OpenForWrite(const char* path, CreateMode create) override;
    bool QuerySize(FileHandle file) override;
    long ReadBlock(FileHandle file, void* block, std::size_t size) override;
    long WriteBlock(FileHandle file, const void* block, std::size_t size) override;
    void Close(FileHandle file) override;
    DriveClaim ClaimDrive(const char* root) override;
    void ReleaseDrive() override;
    // "E:\DATA.TXT: " and the system's message with its number, or the refusal's reason.
    std::string LastFailure() const override { return m_lastFailure; }

private:
    struct OpenFile {
        FileHandle handle;
        std::string path;  // as opened, "E:\DATA.TXT", for the diagnostics
    };

    FileHandle Open(const char* path, std::uint32_t access, std::uint32_t share,
                    std::uint32_t disposition);
    FileHandle Refuse(std::string why);
    long Fail(std::string why);
    // The path of a handle this object gave out; null, noted as the failure, for any other.
    const std::string* PathOf(FileHandle file);

    const Win32FileApi& m_api;
    // Handles this object gave out: a stray number is never passed to the system.
    std::vector<OpenFile> m_open;
    std::string m_lastFailure;
    // The mutex of the claimed drive, or null.
    void* m_claim = nullptr;
};

}  // namespace pelmar
