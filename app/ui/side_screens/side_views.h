#pragma once
// The Qt Quick views of the side screens with the view-model each is made
// with, for the shell's screen table: "masal", "records", "settings",
// "shop", "tasks", "board" and "account".

class QmlScreenFactory;
class Services;

void add_side_views(QmlScreenFactory &factory, Services &services);
