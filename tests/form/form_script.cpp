// The reference for the views' conformance tests (conformance_script.h): a script of user actions,
// one a line on stdin, run through form/ as a view would forward them; after the start and after
// every action one JSON line on stdout with what the window must show. A view's test runs the same
// actions on the real window and compares what it shows with these lines.
//
//   form_script SEPARATOR [PROGRAM]    (the decimal separator the window reads numbers with, e.g. ",";
//                                      the program's executable or name, which titles the error box)
//   form_script --generate SEED COUNT  a script of COUNT actions, the same for a seed everywhere
//   form_script --separator SEED       the separator the seed's script is made for: "." or ","
//   form_script --events               event texts (form/event_text.h), one a line on stdin, each
//                                      read in the state the window is first activated in and
//                                      written back as EventText spells it; "none" for a text that
//                                      is no event
//
// Besides the actions, the line "layout" prints where the controls stand (window coordinates, 96
// dpi), and prints no state.
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>

#include "conformance_script.h"
#include "form/event_text.h"
#include "form/layout.h"

namespace {

using namespace korvalin::form;

std::string Quoted(std::string_view text)
{
    return "\"" + std::string(text) + "\"";
}

void PrintLayout()
{
    std::ostringstream out;
    out << "{";
    const char* separator = "";
    const auto rect = [&](std::string_view name, Rect bounds) {
        out << separator << Quoted(name) << ": [" << bounds.left << ", " << bounds.top << ", " << bounds.width
            << ", " << bounds.height << "]";
        separator = ", ";
    };
    for (const ControlLayout& layout : kControls) {
        Rect bounds = layout.bounds;
        if (layout.parent != kWindow) {
            bounds.left += ControlNamed(layout.parent).bounds.left;
            bounds.top += ControlNamed(layout.parent).bounds.top;
        }
        rect(layout.name, bounds);
    }
    const Rect group = ControlNamed("RadioGroup1").bounds;
    for (std::size_t item = 0; item < kDirectionItems.size(); ++item) {
        Rect bounds = DirectionItemBounds(item);
        bounds.left += group.left;
        bounds.top += group.top;
        rect("item" + std::to_string(item), bounds);
    }
    out << "}";
    std::cout << out.str() << std::endl;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--generate") {
        const auto seed = static_cast<std::uint32_t>(std::stoul(argv[2]));
        for (const std::string& line : korvalin::conformance::GenerateScript(seed, std::stoi(argv[3]))) {
            std::cout << line << "\n";
        }
        return 0;
    }
    if (argc == 3 && std::string(argv[1]) == "--separator") {
        std::cout << korvalin::conformance::SeparatorOf(static_cast<std::uint32_t>(std::stoul(argv[2]))) << "\n";
        return 0;
    }
    if (argc == 2 && std::string(argv[1]) == "--events") {
        namespace form = korvalin::form;
        const form::WindowState activated = form::Update(form::StartState('.'), form::Activate{}).state;
        for (std::string line; std::getline(std::cin, line);) {
            const auto event = form::ParseEvent(line);
            std::cout << (event ? form::EventText(*event) : "none") << "\n";
        }
        return 0;
    }
    if ((argc != 2 && argc != 3) || std::string(argv[1]).size() != 1) {
        std::cerr << "usage: form_script SEPARATOR [PROGRAM] | form_script --generate SEED COUNT | "
                     "form_script --separator SEED | form_script --events\n";
        return 2;
    }
    korvalin::conformance::Reference reference(argv[1][0], argc == 3 ? argv[2] : korvalin::conformance::Reference::kProgram);
    std::cout << reference.StateJson() << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line == "layout") {
            PrintLayout();
            continue;
        }
        if (!reference.Run(line)) {
            std::cerr << "form_script: not an action here: " << line << "\n";
            return 2;
        }
        std::cout << reference.StateJson() << std::endl;
    }
    return 0;
}
