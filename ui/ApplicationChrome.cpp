/*
 * Hooks the skinned title setter and the bar and toolbar draw hooks into the platform's navigation
 * classes.
 */
#include "ui/ApplicationChrome.h"

#include "ui/NavigationBarBackground.h"
#include "ui/NavigationItemTitleView.h"
#include "ui/ToolbarBackground.h"

void installApplicationChrome() {
    ui::NavigationItem::setTitleSetter(setNavigationItemTitle);
    ui::NavigationBar::setDrawHook(drawNavigationBarBackground);
    ui::Toolbar::setDrawHook(drawToolbarBackground);
}
