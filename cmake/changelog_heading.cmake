# A release's heading in CHANGELOG.md, such as "## 0.91 — 2026-12-13":
# CMAKE_MATCH_1 is the version, 2 to 4 the year, month and day.
set(CHANGELOG_HEADING_REGEX
    "^## ([0-9][0-9.]*[0-9]) — ([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
# The heading of changes not yet released, such as "## 0.93 (unreleased)",
# which stands above the releases until the release is dated.
set(CHANGELOG_UNRELEASED_REGEX "^## ([0-9][0-9.]*[0-9]) \\(unreleased\\)$")
