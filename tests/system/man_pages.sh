#!/usr/bin/env bash
# Each man page lists exactly the options (with their value names) that its
# program's --help prints, and townspot-author's page every command with that
# command's arguments and options, so that a new option cannot go undocumented.
set -euo pipefail
game=$1 author=$2
build=${TOWNSPOT_BUILD_DIR:?the build folder holding the configured man pages}
pages=$build/packaging/man
[ -f "$pages/townspot.6" ] || { echo "no man pages in this build (install rules off); skipped"; exit 77; }

python3 - "$game" "$author" "$pages" <<'PY'
import re, subprocess, sys

game, author, pages = sys.argv[1:]
failures = []

def help_text(*command):
    return subprocess.run(command, capture_output=True, text=True, check=True).stdout

def help_section(text, title):
    """The entries of a --help section: (tag, description) of each line that starts one."""
    lines = text.splitlines()
    if title + ":" not in [line.strip() for line in lines]:
        return []
    start = [line.strip() for line in lines].index(title + ":") + 1
    entries = []
    for line in lines[start:]:
        if not line.strip():
            break
        if re.match(r"\s{2}\S", line):  # a continued description is indented further
            entries.append(re.split(r"\s{2,}", line.strip())[0])
    return entries

def help_options(text):
    """{"--name": "VALUE" or ""} of the Options section; -h is folded into --help."""
    options = {}
    for tag in help_section(text, "Options"):
        names, _, value = tag.partition(" ")
        for name in names.split(","):
            if name.startswith("--"):
                options[name] = value.split(" ")[0]
    return options

def roff_plain(line):
    """The text of a roff line without its macro, font changes and escapes."""
    macro = re.match(r"\.(B|I|BI|IB|BR|RB|IR|RI)\s+(.*)", line)
    if macro:  # the macro's words, quoted or bare, run together
        line = "".join(quoted or bare for quoted, bare in re.findall(r'"([^"]*)"|(\S+)', macro.group(2)))
    return re.sub(r"\\f[BIPR]", "", line).replace("\\-", "-")

def man_tags(path, section):
    """The tag line after each .TP of a man page section, as plain text."""
    lines = open(path).read().splitlines()
    tags, inside = [], False
    for index, line in enumerate(lines):
        if line.startswith(".SH"):
            inside = line.split(None, 1)[1].strip('"') == section
        elif inside and line == ".TP":
            tags.append(roff_plain(lines[index + 1]))
    return tags

def man_options(tags):
    options = {}
    for tag in tags:
        for match in re.finditer(r"(--[a-z][a-z-]*)(?: ([A-Z][A-Za-z]*))?", tag):
            options[match.group(1)] = match.group(2) or ""
    return options

def compare(what, documented, printed):
    for name in sorted(printed.keys() - documented.keys()):
        failures.append(f"{what}: {name} is in --help but not in the man page")
    for name in sorted(documented.keys() - printed.keys()):
        failures.append(f"{what}: {name} is in the man page but not in --help")
    for name in sorted(documented.keys() & printed.keys()):
        if documented[name] != printed[name]:
            failures.append(f"{what}: {name} takes {printed[name] or 'no value'} in --help, "
                            f"{documented[name] or 'no value'} in the man page")

game_help, author_help = help_text(game, "--help"), help_text(author, "--help")
# Started by its full path, each program still calls itself by its name.
for name, text in (("townspot", game_help), ("townspot-author", author_help)):
    if not re.search(rf"^Usage: {name} \[OPTIONS\]", text, re.M):
        failures.append(f"{name} --help does not name the program:\n{text}")
compare("townspot", man_options(man_tags(f"{pages}/townspot.6", "OPTIONS")), help_options(game_help))
compare("townspot-author", man_options(man_tags(f"{pages}/townspot-author.6", "OPTIONS")), help_options(author_help))
commands = {tag.split(" ")[0]: tag for tag in man_tags(f"{pages}/townspot-author.6", "COMMANDS")}
printed_commands = [tag.split(" ")[0] for tag in help_section(author_help, "Subcommands")]
if not printed_commands:
    failures.append("townspot-author --help lists no commands")
for command in sorted(set(printed_commands) - commands.keys()):
    failures.append(f"townspot-author: command {command} is in --help but not in the man page")
for command in sorted(commands.keys() - set(printed_commands)):
    failures.append(f"townspot-author: command {command} is in the man page but not in --help")
for command in sorted(set(printed_commands) & commands.keys()):
    text = help_text(author, command, "--help")
    printed = help_options(text)
    printed.pop("--help", None)
    compare(f"townspot-author {command}", man_options([commands[command]]), printed)
    arguments = [tag.split(" ")[0] for tag in help_section(text, "Positionals")]
    documented = re.findall(r"\b[A-Z]{2,}\b", re.sub(r"\[[^]]*\]", "", commands[command]))
    if arguments != documented:
        failures.append(f"townspot-author {command}: arguments {arguments} in --help, {documented} in the man page")

print("\n".join(failures) if failures else
      f"man pages match --help: townspot and townspot-author with {len(printed_commands)} commands")
sys.exit(1 if failures else 0)
PY
