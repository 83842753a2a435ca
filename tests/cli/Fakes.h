#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Program.h"

// The program's outside world in memory: what it printed, and files and a standard input
// that hand out their bytes in the pieces a test chooses.
namespace fakes {

class TStringOutput : public decode::IOutput {
public:
    bool Write(std::string_view more) override {
        ++writes;
        if (text.size() + more.size() > room) {
            text += more.substr(0, room - text.size());
            return false;
        }
        text += more;
        if (transcript) *transcript += more;
        return true;
    }
    std::string Error() const override { return "канал закрыт читающей стороной"; }
    bool IsTerminal() const override { return transcript != nullptr || terminal; }
    std::string text;
    // Set for both outputs, it is a terminal that shows them as one stream.
    std::string* transcript = nullptr;
    bool terminal = false;
    // Bytes that fit before writing fails (a closed pipe, a full disk).
    std::size_t room = std::string::npos;
    int writes = 0;
};

class TStringInput : public decode::IInput {
public:
    // Each piece is what one read returns; `error` is reported after the last one.
    explicit TStringInput(std::vector<std::string> pieces, std::string error = {})
        : pieces_(std::move(pieces)), error_(std::move(error)) {}
    std::size_t Read(char* buffer, std::size_t size) override {
        ++reads;
        while (next_ < pieces_.size() && pieces_[next_].empty()) ++next_;
        if (next_ == pieces_.size()) return 0;
        std::string& piece = pieces_[next_];
        const std::size_t count = std::min(size, piece.size());
        std::copy_n(piece.data(), count, buffer);
        piece.erase(0, count);
        return count;
    }
    std::string Error() const override { return next_ == pieces_.size() ? error_ : ""; }
    bool IsTerminal() const override { return terminal; }
    bool terminal = false;
    // How many reads came; a program that stopped reads no more.
    int reads = 0;

private:
    std::vector<std::string> pieces_;
    std::size_t next_ = 0;
    std::string error_;
};

struct TFile {
    std::vector<std::string> pieces;
    std::string readError;
};

class TFakeSystem : public decode::ISystem {
public:
    std::unique_ptr<decode::IInput> Open(const std::string& path, std::string& error) override {
        opened.push_back(path);
        const auto it = files.find(path);
        if (it == files.end()) {
            error = "нет такого файла";
            return nullptr;
        }
        return std::make_unique<TStringInput>(it->second.pieces, it->second.readError);
    }
    decode::IInput& StandardInput() override { return stdinInput; }
    decode::IOutput& Out() override { return out; }
    decode::IOutput& Err() override { return err; }
    std::optional<std::string> Variable(const std::string& name) const override {
        const auto it = environment.find(name);
        return it == environment.end() ? std::nullopt : std::optional<std::string>(it->second);
    }

    void ChooseEncoding(decode::ETextEncoding encoding, bool json) override {
        chosen.emplace_back(encoding, json);
    }

    std::map<std::string, TFile> files;
    // Each ChooseEncoding, in order.
    std::vector<std::pair<decode::ETextEncoding, bool>> chosen;
    TStringInput stdinInput{{}};
    TStringOutput out;
    TStringOutput err;
    std::vector<std::string> opened;
    std::map<std::string, std::string> environment;
};

}  // namespace fakes
