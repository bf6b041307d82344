/*
 * Answers each line of a tab-separated input, from a file or standard input, with one output line
 * of NAME=TEXT items or an error item. LineReader cuts the stream into lines, LineAnswerer splits
 * a line at its tabs and has it parsed and run, and the results go through AnswerItems straight
 * into an AnswerBuffer, whose view RunBatch writes out. The line string and the buffer are reused,
 * so views into them hold only until the next line. A failed line is answered and remembered for
 * the exit code, while a read error ends the run through ReadError.
 */
#include "cli/batch_mode.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "cli/exit_code.h"
#include "cli/platform.h"
#include "cli/request.h"
#include "core/number_text.h"

namespace korvalin::cli {

namespace {

// The input could not be read; the message is for stderr.
struct ReadError {
    std::string message;
};

// Splits a stream into lines through one fixed block, without a growing buffer for any line
// longer than kMaxLineLength.
class LineReader {
public:
    // End comes only when no byte is left, so "a\nb" gives Line, Line, End, and a lone "\n" gives
    // Line with an empty text. After TooLong the text is empty and the rest of that line has been
    // consumed.
    enum class Status { Line, TooLong, End };

    // `source` names the input in messages: "der Standardeingabe" or "'netze.txt'".
    LineReader(std::FILE* stream, std::string source) : stream_(stream), source_(std::move(source)) {}

    // The next line, without its "\n" and a CR before it. Throws ReadError.
    Status Next(std::string& line)
    {
        line.clear();
        bool tooLong = false;
        bool sawAnything = false;
        for (;;) {
            // A line may span several blocks: each pass appends the piece found in the current
            // block, and a new block is read only once the old one is used up.
            if (position_ == filled_ && !Refill()) {
                if (!sawAnything) {
                    return Status::End;
                }
                break;
            }
            sawAnything = true;
            const char* start = block_.data() + position_;
            const std::size_t available = filled_ - position_;
            const auto* newline = static_cast<const char*>(std::memchr(start, '\n', available));
            const std::size_t length = newline != nullptr ? static_cast<std::size_t>(newline - start) : available;
            // Tested before appending, so the text never grows past the limit. Exactly
            // kMaxLineLength bytes still pass, and a CR at the end counts, since it is removed
            // only later. Once too long, the remaining pieces are only searched for the newline.
            if (!tooLong && line.size() + length > kMaxLineLength) {
                tooLong = true;
                line.clear();
                line.shrink_to_fit();
            }
            if (!tooLong) {
                line.append(start, length);
            }
            position_ += length;
            if (newline != nullptr) {
                ++position_;
                break;
            }
        }
        if (tooLong) {
            return Status::TooLong;
        }
        // Removes one CR only: "a\r\r\n" leaves "a\r". A last line without a newline loses its CR
        // too.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        return Status::Line;
    }

private:
    bool Refill()
    {
        position_ = 0;
        filled_ = 0;
        // ReadAvailable may fail without setting errno; clearing it first keeps an older error out
        // of the message, and 0 then means that no cause is given.
        errno = 0;
        const std::ptrdiff_t count = ReadAvailable(stream_, block_.data(), block_.size());
        if (count < 0) {
            const int error = errno;
            std::string message = "Lesefehler in " + source_;
            if (error != 0) {
                message += ": " + SystemErrorText(error);
            }
            throw ReadError{message + "."};
        }
        filled_ = static_cast<std::size_t>(count);
        return filled_ != 0;
    }

    std::FILE* stream_;
    std::string source_;
    std::array<char, std::size_t{1} << 16> block_{};
    // The unread bytes of block_ are those from position_ up to filled_; equal values mean that
    // the block is used up.
    std::size_t position_ = 0;
    std::size_t filled_ = 0;
};

// Copies up to 64 bytes without a call: two overlapping fixed-size copies cover every length
// between a size and its double. Returns the end of the copy.
char* CopyShort(char* out, std::string_view text)
{
    const char* from = text.data();
    const std::size_t size = text.size();
    // Only the type of the argument matters. For 11 bytes the 8-byte chunk copies bytes 0 to 7 and
    // then 3 to 10. Above 64 bytes even the 32-byte chunks would leave a gap in the middle.
    const auto copyTwice = [&](auto chunk) {
        constexpr std::size_t kChunk = sizeof chunk;
        std::memcpy(&chunk, from, kChunk);
        decltype(chunk) last;
        std::memcpy(&last, from + size - kChunk, kChunk);
        std::memcpy(out, &chunk, kChunk);
        std::memcpy(out + size - kChunk, &last, kChunk);
    };
    if (size >= 32) {
        copyTwice(std::array<char, 32>{});
    } else if (size >= 16) {
        copyTwice(std::array<char, 16>{});
    } else if (size >= 8) {
        copyTwice(std::uint64_t{});
    } else if (size >= 4) {
        copyTwice(std::uint32_t{});
    } else {
        // Below 4 bytes a fixed-size copy would reach outside the text, so these go one by one; an
        // empty text copies nothing.
        for (std::size_t i = 0; i < size; ++i) {
            out[i] = from[i];
        }
    }
    return out + size;
}

// One answer line, grown in place: each item is written straight to its end, with no string
// put together on the way. Its capacity stays from line to line.
class AnswerBuffer {
public:
    AnswerBuffer() : data_(std::make_unique_for_overwrite<char[]>(kInitialCapacity)), capacity_(kInitialCapacity) {}

    void Clear() { size_ = 0; }
    [[nodiscard]] std::string_view View() const { return {data_.get(), size_}; }

    // The text must not point into this buffer, because Room may replace the block before the copy
    // is made.
    void Append(std::string_view text)
    {
        char* out = Room(text.size());
        std::memcpy(out, text.data(), text.size());
        size_ += text.size();
    }

    // Appends "NAME=TEXT\t".
    void AppendItem(std::string_view name, std::string_view text)
    {
        char* const start = Room(name.size() + text.size() + 2);
        char* out = Copy(start, name);
        *out++ = '=';
        out = Copy(out, text);
        *out++ = '\t';
        size_ += static_cast<std::size_t>(out - start);
    }

    // Appends "NAME=TEXT\t" with FormatResult's text of the value, written in place.
    void AppendNumberItem(std::string_view name, double value)
    {
        // Reserves the longest text a number can have, but size_ grows only by what was really
        // written.
        char* const start = Room(name.size() + kMaxResultTextSize + 2);
        char* out = Copy(start, name);
        *out++ = '=';
        out = WriteResultText(out, value);
        *out++ = '\t';
        size_ += static_cast<std::size_t>(out - start);
    }

    // Needs a non-empty buffer: size_ is unsigned and would wrap below 0.
    void DropLast() { --size_; }

private:
    static char* Copy(char* out, std::string_view text)
    {
        constexpr std::size_t kShort = 64;
        if (text.size() <= kShort) {
            return CopyShort(out, text);
        }
        std::memcpy(out, text.data(), text.size());
        return out + text.size();
    }

    // Room for `count` more bytes at the end.
    char* Room(std::size_t count)
    {
        if (capacity_ - size_ < count) {
            // At least doubles, so that long answers cause few moves. With 1000 of 1024 bytes used
            // and 50 wanted, the larger value is 1000 + 50 + 1024 = 2074.
            const std::size_t capacity = std::max(2 * capacity_, size_ + count + kInitialCapacity);
            auto grown = std::make_unique_for_overwrite<char[]>(capacity);
            if (size_ != 0) {
                std::memcpy(grown.get(), data_.get(), size_);
            }
            data_ = std::move(grown);
            capacity_ = capacity;
        }
        return data_.get() + size_;
    }

    static constexpr std::size_t kInitialCapacity = 1024;
    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// The items of one answer, numbers among them formatted straight into the buffer.
struct AnswerItems {
    void operator()(std::string_view name, std::string_view text) const { answer.AppendItem(name, text); }
    void operator()(std::string_view name, double value) const { answer.AppendNumberItem(name, value); }

    AnswerBuffer& answer;
};

// Answers one input line into `answer`; returns false when the line failed.
class LineAnswerer {
public:
    explicit LineAnswerer(const RunSettings& settings) : settings_(settings) {}

    bool Answer(std::string_view line, AnswerBuffer& answer)
    {
        answer.Clear();
        SplitFields(line);
        // SplitFields yields at least one field even for an empty line, so front() exists and the
        // size minus 1 cannot wrap.
        const std::span<const std::string_view> texts(fields_.data() + 1, fields_.size() - 1);
        const auto parsed = ParseRequest(fields_.front(), texts);
        if (const auto* problem = std::get_if<RequestProblem>(&parsed)) {
            answer.Append("error=");
            answer.Append(problem->message);
            return false;
        }
        // Items passed on before a failure stay in the answer, each with its TAB, so the error
        // then follows them as a further item.
        const auto failure = RunRequest(std::get<Request>(parsed), settings_, AnswerItems{answer});
        if (failure) {
            answer.Append("error=");
            answer.Append(*failure);
            return false;
        }
        answer.DropLast();  // the TAB after the last result
        return true;
    }

private:
    // Keeps empty fields: "a\t\tb" gives "a", "" and "b", and "a\t" gives "a" and "". The fields
    // are views into the line, not copies.
    void SplitFields(std::string_view line)
    {
        fields_.clear();
        for (;;) {
            const std::size_t tab = line.find('\t');
            fields_.push_back(line.substr(0, tab));
            if (tab == std::string_view::npos) {
                return;
            }
            line.remove_prefix(tab + 1);
        }
    }

    RunSettings settings_;
    std::vector<std::string_view> fields_;
};

// unique_ptr does not call its deleter for a null pointer, so standard input, which is never put
// into it, is not closed here.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

int RunBatch(std::optional<std::string_view> file, const RunSettings& settings, Output& output)
{
    const bool fromStdin = !file || *file == "-";
    const std::string_view name = fromStdin ? std::string_view("-") : *file;
    std::unique_ptr<std::FILE, FileCloser> opened;
    if (!fromStdin) {
        errno = 0;
        // The copy into a std::string supplies the terminating null that a string_view need not
        // have.
        opened.reset(std::fopen(std::string(name).c_str(), "rb"));
        if (!opened) {
            const int error = errno;
            PrintError("Datei " + Quoted(name) + " ist nicht lesbar: " + SystemErrorText(error) + ".");
            return kExitUsage;
        }
    }

    LineReader reader(fromStdin ? stdin : opened.get(), fromStdin ? "der Standardeingabe" : Quoted(name));
    LineAnswerer answerer(settings);
    std::string line;
    AnswerBuffer answer;
    bool anyFailed = false;
    try {
        for (;;) {
            const LineReader::Status status = reader.Next(line);
            if (status == LineReader::Status::End) {
                break;
            }
            if (status == LineReader::Status::TooLong) {
                // An overlong line gets its own answer too, so the n-th answer belongs to the n-th
                // input line.
                output.WriteLine("error=Zeile länger als " + std::to_string(kMaxLineLength) + " Bytes.");
                anyFailed = true;
                continue;
            }
            // Answer has to stand left of the ||: on the right it would be skipped after the first
            // failure, and the previous answer would be written again.
            anyFailed = !answerer.Answer(line, answer) || anyFailed;
            output.WriteLine(answer.View());
        }
    } catch (const ReadError& error) {
        // Finishes the answers to the lines already read before the error message is printed.
        output.Finish();
        PrintError(error.message);
        return kExitUsage;
    }
    output.Finish();
    return anyFailed ? kExitCalculationFailed : kExitSuccess;
}

}  // namespace korvalin::cli
