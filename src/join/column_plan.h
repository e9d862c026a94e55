// Which columns the joined samples have, and where each part's columns go.
#pragma once

#include <string>
#include <vector>

#include "recording.h"
#include "recording_join.h"
#include "smode.h"

// What the plan needs to know of a part's columns, read once.
struct part_columns {
    smode_info smode;
    bool described = false; // its SMode describes its rows
    bool has_samples = false;
    int count = 0; // the columns of its rows
};

part_columns columns_of(const recording& part);

// The columns of the joined samples. By kind, each part's columns go where
// the joined SMode puts their kind; otherwise they keep their positions.
struct column_plan {
    bool by_kind = false;
    smode_info joined; // by kind: the union of the parts' series
    int count = 0;
};

// Parts whose SModes all describe their rows, and whose kinds of columns
// differ, are matched by kind; anything else keeps its positions, so that no
// column of any part is cut away.
column_plan plan_columns(const std::vector<part_columns>& parts);

column_map columns_for(const part_columns& part, const column_plan& plan);

// The kinds of series that the joined samples have and the part lacks, as
// the console lists them ("cadence, power"); empty where columns keep their
// positions, and for a part without samples.
std::string missing_kinds(const part_columns& part, const column_plan& plan);

// The joined column count, and the joined SMode: the first part's, with the
// union of the series where columns are matched by kind.
void set_joined_columns(recording& joined, const column_plan& plan);
