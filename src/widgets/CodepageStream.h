// A read-only stream that delivers the text of another stream converted into
// a target code page, block by block. Reads may start again at any earlier
// position: every converted block's start is remembered, so going back
// re-reads from the nearest one instead of from the beginning.
//
// The source's byte-order mark (UTF-16 LE or BE, UTF-8) chooses how it is
// read and is skipped; without one the source code page is used (65535 and
// 65534 force UTF-16 LE and BE). Conversion goes through the program's
// code-page helpers (iconv for the ANSI pages).
//
// Main thread or any one thread at a time. Writing, seeking forward and
// seeking from the end throw std::runtime_error with the text the user sees;
// the stream's size cannot be asked for (that seeks from the end).
#pragma once

#include "DataSet.h"

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <vector>

enum TStreamEncoding { seAnsi = 0, seUnicode = 1, seUnicodeBigEndian = 2, seUTF8 = 3 };

struct TPositionMapping {
    qint64 SourcePos = 0;
    qint64 TargetPos = 0;
};

class TCPStream : public TStream
{
public:
    // InputStream is not owned and must outlive the stream.
    TCPStream(TStream *InputStream, quint16 SourceCodepage, quint16 TargetCodepage);

    qint64 Read(void *Buffer, qint64 Count) override;
    qint64 Write(const void *Buffer, qint64 Count) override;
    qint64 Seek(qint64 Offset, TSeekOrigin Origin) override;
    qint64 Size() override;

    TStreamEncoding StreamEncoding() const { return FStreamEncoding; }
    // The remembered block starts, by output position.
    int MappingCount() const { return int(FMappingList.size()); }

    // Units read in one go, and in each further step while looking for a
    // line break.
    static constexpr qint64 BlockUnits = 65536;

private:
    void FillBuffer(qint64 AtLeastUnits);
    int UnitSize() const;

    TStream *FInputStream = nullptr;
    TStreamEncoding FStreamEncoding = seAnsi;
    quint16 FSourceCodepage = 0;
    quint16 FTargetCodepage = 0;
    qint64 FPos = 0;
    std::vector<std::unique_ptr<TPositionMapping>> FMappingList;
    TPositionMapping *FCurLeftMap = nullptr;
    TPositionMapping *FCurRightMap = nullptr;
    QByteArray FBuffer;
};
