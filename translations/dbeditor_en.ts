<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>WindowText</name>
    <message>
        <source>Данные загружены</source>
        <translation>Data loaded</translation>
    </message>
    <message>
        <source>Данные сохранены</source>
        <translation>Data saved</translation>
    </message>
    <message>
        <source>Данные не загружены.</source>
        <translation>The data were not loaded.</translation>
    </message>
    <message>
        <source>Данные не сохранены.</source>
        <translation>The data were not saved.</translation>
    </message>
    <message>
        <source>Данные сохранены, но загрузить их снова не удалось.</source>
        <translation>The data were saved, but loading them again failed.</translation>
    </message>
    <message>
        <source>В тексте есть знаки, которых нет в кодировке Windows-1251. Текст не сохранён.</source>
        <translation>The text has characters that Windows-1251 lacks. The text was not stored.</translation>
    </message>
    <message>
        <source>Объект не записан в БД.</source>
        <translation>The object was not written to the data base.</translation>
    </message>
    <message>
        <source>Изменение не отменено.</source>
        <translation>The change was not undone.</translation>
    </message>
    <message>
        <source>Изменение не повторено.</source>
        <translation>The change was not redone.</translation>
    </message>
    <message>
        <source>Строки полей не относятся к выбранному объекту: выберите объект снова.</source>
        <translation>The field lines do not belong to the chosen object: choose the object again.</translation>
    </message>
    <message>
        <source>Загрузка данных...</source>
        <translation>Loading the data...</translation>
    </message>
    <message>
        <source>Сохранение данных...</source>
        <translation>Saving the data...</translation>
    </message>
    <message>
        <source>Изменения объекта не записаны в БД и пропадут. Записать их?</source>
        <translation>The changes to the object are not written to the data base and will be lost. Write them?</translation>
    </message>
    <message>
        <source>Записать</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>Не записывать</source>
        <translation>Don&apos;t write</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Файлы данных изменены другой программой после загрузки. Перезаписать их своими данными, загрузить новые (записанные, но не сохранённые объекты пропадут) или отменить сохранение?</source>
        <translation>Another program changed the data files after they were loaded. Overwrite them with this data, load the new ones (objects written but not saved will be lost) or cancel the save?</translation>
    </message>
    <message>
        <source>Перезаписать</source>
        <translation>Overwrite</translation>
    </message>
    <message>
        <source>Загрузить новые</source>
        <translation>Load the new ones</translation>
    </message>
    <message>
        <source>Объекты, записанные в БД, не сохранены. Сохранить их перед выходом?</source>
        <translation>The objects written to the data base are not saved. Save them before quitting?</translation>
    </message>
    <message>
        <source>Ожидание другой программы, которая изменяет файлы данных...</source>
        <translation>Waiting for another program that is changing the data files...</translation>
    </message>
    <message>
        <source>Объекты</source>
        <translation>Objects</translation>
    </message>
    <message>
        <source>Enter или двойной щелчок показывает поля объекта</source>
        <translation>Enter or a double-click shows the object&apos;s fields</translation>
    </message>
    <message>
        <source>Поиск по имени</source>
        <translation>Search by name</translation>
    </message>
    <message>
        <source>Enter показывает объекты, в имени которых есть этот текст</source>
        <translation>Enter shows the objects whose name contains this text</translation>
    </message>
    <message>
        <source>Категория</source>
        <translation>Category</translation>
    </message>
    <message>
        <source>Поля объекта</source>
        <translation>Object&apos;s fields</translation>
    </message>
    <message>
        <source>Enter или двойной щелчок начинает правку значения</source>
        <translation>Enter or a double-click starts editing the value</translation>
    </message>
    <message>
        <source>Значение поля</source>
        <translation>Field value</translation>
    </message>
    <message>
        <source>Enter ставит значение в строку поля, Escape отменяет правку</source>
        <translation>Enter puts the value into the field&apos;s line, Escape cancels the edit</translation>
    </message>
    <message>
        <source>Игровое имя</source>
        <translation>Game name</translation>
    </message>
    <message>
        <source>Игровое описание</source>
        <translation>Game description</translation>
    </message>
    <message>
        <source>Редактор для &quot;Кварнидов&quot;</source>
        <translation>Editor for &quot;Kvarnids&quot;</translation>
    </message>
    <message>
        <source>Открыть...</source>
        <translation>Open...</translation>
    </message>
    <message>
        <source>Поиск</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Загрузить БД</source>
        <translation>Load DB</translation>
    </message>
    <message>
        <source>Запись в БД</source>
        <translation>Write to DB</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Копировать</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Режим</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>Данные</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>Текста</source>
        <translation>Texts</translation>
    </message>
    <message>
        <source>Добавить</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Создать откат</source>
        <translation>Make rollback</translation>
    </message>
    <message>
        <source>Вернуть откат</source>
        <translation>Restore rollback</translation>
    </message>
    <message>
        <source>Вернуть ...</source>
        <translation>Restore ...</translation>
    </message>
    <message>
        <source>Описание</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Удалить описание</source>
        <translation>Delete description</translation>
    </message>
    <message>
        <source>Копировать…</source>
        <translation>Copy…</translation>
    </message>
    <message>
        <source>Добавить…</source>
        <translation>Add…</translation>
    </message>
    <message>
        <source>Переименовать…</source>
        <translation>Rename…</translation>
    </message>
    <message>
        <source>Найти по значению…</source>
        <translation>Find by value…</translation>
    </message>
    <message>
        <source>Таблица…</source>
        <translation>Table…</translation>
    </message>
    <message>
        <source>Имя копии объекта «%1»:</source>
        <translation>Name of the copy of object &quot;%1&quot;:</translation>
    </message>
    <message>
        <source>Новое имя объекта «%1»:</source>
        <translation>New name of object &quot;%1&quot;:</translation>
    </message>
    <message>
        <source>Категория нового объекта:</source>
        <translation>Category of the new object:</translation>
    </message>
    <message>
        <source>Имя нового объекта:</source>
        <translation>Name of the new object:</translation>
    </message>
    <message>
        <source>Удалить объект «%1»?</source>
        <translation>Delete object &quot;%1&quot;?</translation>
    </message>
    <message>
        <source>Удалить объект «%1» вместе с его игровым текстом?</source>
        <translation>Delete object &quot;%1&quot; together with its game text?</translation>
    </message>
    <message>
        <source>Объект не скопирован.</source>
        <translation>The object was not copied.</translation>
    </message>
    <message>
        <source>Объект не добавлен.</source>
        <translation>The object was not added.</translation>
    </message>
    <message>
        <source>Объект не переименован.</source>
        <translation>The object was not renamed.</translation>
    </message>
    <message>
        <source>Объект не удалён.</source>
        <translation>The object was not deleted.</translation>
    </message>
    <message>
        <source>В имени есть знаки, которых нет в кодировке Windows-1251.</source>
        <translation>The name has characters that Windows-1251 lacks.</translation>
    </message>
    <message>
        <source>Откат не создан.</source>
        <translation>The rollback was not made.</translation>
    </message>
    <message>
        <source>Данные не восстановлены с отката.</source>
        <translation>The data were not restored from the rollback.</translation>
    </message>
    <message>
        <source>Загрузить восстановленные данные не удалось.</source>
        <translation>Loading the restored data failed.</translation>
    </message>
    <message>
        <source>Создание отката...</source>
        <translation>Making a rollback...</translation>
    </message>
    <message>
        <source>Восстановление данных с отката...</source>
        <translation>Restoring the data from the rollback...</translation>
    </message>
    <message>
        <source>Да</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Нет</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Вернуть откат %1 от %2? Файлы данных будут заменены файлами отката.</source>
        <translation>Restore rollback %1 of %2? The data files will be replaced by the files of the rollback.</translation>
    </message>
    <message>
        <source>
Изменения объекта, не записанные в БД, пропадут.</source>
        <translation>
The changes to the object not written to the data base will be lost.</translation>
    </message>
    <message>
        <source>
Объекты, записанные в БД и не сохранённые, пропадут.</source>
        <translation>
The objects written to the data base and not saved will be lost.</translation>
    </message>
    <message>
        <source>Нет игрового имени</source>
        <translation>No game name</translation>
    </message>
    <message>
        <source>Нет игрового описания</source>
        <translation>No game description</translation>
    </message>
    <message>
        <source>Объект не показан.</source>
        <translation>The object was not shown.</translation>
    </message>
    <message>
        <source>поиск «%1»</source>
        <translation>search &quot;%1&quot;</translation>
    </message>
    <message>
        <source>У объекта несколько строк «%1»: их значения меняются в главном окне или по одной командой dbtool set «%1#K=ЗНАЧЕНИЕ».</source>
        <translation>The object has several &quot;%1&quot; lines: their values are changed in the main window, or one at a time with dbtool set &quot;%1#K=VALUE&quot;.</translation>
    </message>
    <message>
        <source>В текстовой записи объекта нет такого поля.</source>
        <translation>The object&apos;s text record has no such field.</translation>
    </message>
    <message>
        <source>У объекта нет строки «%1».</source>
        <translation>The object has no &quot;%1&quot; line.</translation>
    </message>
    <message>
        <source>Значение показано байтами: его не меняют.</source>
        <translation>The value is shown as bytes: it is not changed here.</translation>
    </message>
    <message>
        <source>Номер записи и имя объекта здесь не меняются.</source>
        <translation>The record number and the object&apos;s name are not changed here.</translation>
    </message>
    <message>
        <source>Запись объекта не читается.</source>
        <translation>The object&apos;s record cannot be read.</translation>
    </message>
    <message>
        <source>В описании есть переводы строк: оно меняется в главном окне.</source>
        <translation>The description has line breaks: it is changed in the main window.</translation>
    </message>
    <message>
        <source>Запись</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>Имя</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Ничего не изменено.</source>
        <translation>Nothing was changed.</translation>
    </message>
    <message>
        <source>Строка %1, столбец «%2» (объект «%3»)</source>
        <translation>Row %1, column &quot;%2&quot; (object &quot;%3&quot;)</translation>
    </message>
    <message>
        <source>в тексте есть знаки, которых нет в кодировке Windows-1251.</source>
        <translation>the text has characters that Windows-1251 lacks.</translation>
    </message>
    <message>
        <source>Вставка не помещается в таблицу: %1 строк по %2 ячеек с ячейки «%3» в строке %4 выходят за край таблицы.</source>
        <translation>The paste does not fit the table: %1 rows of %2 cells from cell &quot;%3&quot; in row %4 go past its edge.</translation>
    </message>
    <message>
        <source>В буфере обмена нет текста для вставки.</source>
        <translation>The clipboard holds no text to paste.</translation>
    </message>
    <message>
        <source>Таблица — %1</source>
        <translation>Table — %1</translation>
    </message>
    <message>
        <source>Таблица объектов</source>
        <translation>Table of objects</translation>
    </message>
    <message>
        <source>Столбцы: Пробел или Enter сортирует</source>
        <translation>Columns: Space or Enter sorts</translation>
    </message>
    <message>
        <source>В тексте есть знаки, которых нет в кодировке Windows-1251.</source>
        <translation>The text has characters that Windows-1251 lacks.</translation>
    </message>
    <message>
        <source>Нет такого сравнения: %1</source>
        <translation>No such comparison: %1</translation>
    </message>
    <message>
        <source>Поиск по значению</source>
        <translation>Find by value</translation>
    </message>
    <message>
        <source>Поле</source>
        <translation>Field</translation>
    </message>
    <message>
        <source>Сравнение</source>
        <translation>Comparison</translation>
    </message>
    <message>
        <source>Значение</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Итог поиска</source>
        <translation>Search result</translation>
    </message>
    <message>
        <source>&amp;Поле:</source>
        <translation>&amp;Field:</translation>
    </message>
    <message>
        <source>&amp;Сравнение:</source>
        <translation>&amp;Comparison:</translation>
    </message>
    <message>
        <source>&amp;Значение:</source>
        <translation>&amp;Value:</translation>
    </message>
    <message>
        <source>Найти</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>Сбросить</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Найдено объектов: %1</source>
        <translation>Objects found: %1</translation>
    </message>
    <message>
        <source>Поиск не выполнен.
</source>
        <translation>The search was not run.
</translation>
    </message>
    <message>
        <source>Не сохранять</source>
        <translation>Don&apos;t save</translation>
    </message>
    <message>
        <source>Исправить</source>
        <translation>Correct</translation>
    </message>
    <message>
        <source>не целое число</source>
        <translation>not an integer</translation>
    </message>
    <message>
        <source>не число</source>
        <translation>not a number</translation>
    </message>
    <message>
        <source>«%1» — %2</source>
        <translation>&quot;%1&quot; is %2</translation>
    </message>
    <message>
        <source>%1. Сохранить %2?</source>
        <translation>%1. Store %2?</translation>
    </message>
    <message>
        <source>Все</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Оружие</source>
        <translation>Weapons</translation>
    </message>
    <message>
        <source>Глайдеры</source>
        <translation>Gliders</translation>
    </message>
    <message>
        <source>Оборудование</source>
        <translation>Equipment</translation>
    </message>
    <message>
        <source>Снаряды</source>
        <translation>Projectiles</translation>
    </message>
    <message>
        <source>Взрывы</source>
        <translation>Explosions</translation>
    </message>
    <message>
        <source>Конфигурации</source>
        <translation>Configurations</translation>
    </message>
    <message>
        <source>Организации</source>
        <translation>Organisations</translation>
    </message>
    <message>
        <source>Товары</source>
        <translation>Goods</translation>
    </message>
    <message>
        <source>Звуки</source>
        <translation>Sounds</translation>
    </message>
    <message>
        <source>Музыка</source>
        <translation>Music</translation>
    </message>
    <message>
        <source>Аномальные зоны</source>
        <translation>Anomalous zones</translation>
    </message>
    <message>
        <source>Модели</source>
        <translation>Models</translation>
    </message>
    <message>
        <source>Текстуры</source>
        <translation>Textures</translation>
    </message>
    <message>
        <source>Части окна</source>
        <translation>Parts of the window</translation>
    </message>
    <message>
        <source>Слева — список объектов: его сужают категория под ним и поиск по имени внизу. Посередине — поля показанного объекта, под ними строка правки значения и кнопки «Загрузить БД», «Запись в БД», «Сохранить» и кнопки откатов. Справа — игровое имя и игровое описание объекта.</source>
        <translation>On the left, the list of objects, narrowed by the category below it and by the name search at the bottom. In the middle, the fields of the object shown, and below them the box for editing a value, the buttons &quot;Load DB&quot;, &quot;Write to DB&quot; and &quot;Save&quot;, and the rollback buttons. On the right, the game name and the game description of the object.</translation>
    </message>
    <message>
        <source>«Загрузить БД» читает файлы данных из папки игры. «Запись в БД» записывает изменения показанного объекта в загруженную БД, «Сохранить» сохраняет записанное в файлы. Окно спрашивает, прежде чем пропадёт хоть одно изменение.</source>
        <translation>&quot;Load DB&quot; reads the data files of the game folder. &quot;Write to DB&quot; writes the changes to the object shown into the loaded data base, &quot;Save&quot; saves what was written into the files. The window asks before any change would be lost.</translation>
    </message>
    <message>
        <source>Клавиши</source>
        <translation>Keys</translation>
    </message>
    <message>
        <source>на объекте — показать его поля; на строке поля — начать правку значения; в строке правки — поставить значение в строку поля; в поиске — искать</source>
        <translation>on an object, show its fields; on a field line, start editing the value; in the edit box, put the value into the field&apos;s line; in the search box, search</translation>
    </message>
    <message>
        <source>в строке правки — отменить правку</source>
        <translation>in the edit box, cancel the edit</translation>
    </message>
    <message>
        <source>сохранить записанные объекты в файлы</source>
        <translation>save the written objects into the files</translation>
    </message>
    <message>
        <source>перейти к поиску по имени</source>
        <translation>go to the name search</translation>
    </message>
    <message>
        <source>найти объекты по значению поля</source>
        <translation>find objects by a field&apos;s value</translation>
    </message>
    <message>
        <source>отменить последнее изменение БД</source>
        <translation>undo the last change to the data base</translation>
    </message>
    <message>
        <source>повторить отменённое изменение</source>
        <translation>redo the undone change</translation>
    </message>
    <message>
        <source>таблица показанных объектов</source>
        <translation>table of the objects shown</translation>
    </message>
    <message>
        <source>в списке объектов — добавить объект; в полях — добавить строку</source>
        <translation>in the object list, add an object; in the fields, add a line</translation>
    </message>
    <message>
        <source>в списке объектов — удалить объект; в полях — удалить строку</source>
        <translation>in the object list, delete the object; in the fields, delete the line</translation>
    </message>
    <message>
        <source>в списке объектов — переименовать объект</source>
        <translation>in the object list, rename the object</translation>
    </message>
    <message>
        <source>эта справка</source>
        <translation>this help</translation>
    </message>
    <message>
        <source>Контекстные меню</source>
        <translation>Context menus</translation>
    </message>
    <message>
        <source>Правая кнопка мыши или клавиша меню открывает команды. В списке объектов: «Копировать…», «Добавить…», «Переименовать…», «Удалить», «Найти по значению…», «Таблица…», «Применить патч…». В полях объекта: «Добавить строку…», «Удалить строку».</source>
        <translation>The right mouse button or the menu key opens the commands. In the object list: &quot;Copy…&quot;, &quot;Add…&quot;, &quot;Rename…&quot;, &quot;Delete&quot;, &quot;Find by value…&quot;, &quot;Table…&quot;, &quot;Apply patch…&quot;. In the object&apos;s fields: &quot;Add line…&quot;, &quot;Delete line&quot;.</translation>
    </message>
    <message>
        <source>Таблица</source>
        <translation>Table</translation>
    </message>
    <message>
        <source>править ячейку</source>
        <translation>edit the cell</translation>
    </message>
    <message>
        <source>поставить значение во все выбранные ячейки</source>
        <translation>put the value into every selected cell</translation>
    </message>
    <message>
        <source>копировать и вставить ячейки (текст с табуляциями)</source>
        <translation>copy and paste cells (tab-separated text)</translation>
    </message>
    <message>
        <source>отменить и повторить изменение</source>
        <translation>undo and redo a change</translation>
    </message>
    <message>
        <source>сохранить</source>
        <translation>save</translation>
    </message>
    <message>
        <source>Пробел, Enter на заголовке</source>
        <translation>Space, Enter on the header</translation>
    </message>
    <message>
        <source>сортировать по столбцу</source>
        <translation>sort by the column</translation>
    </message>
    <message>
        <source>Откаты</source>
        <translation>Rollbacks</translation>
    </message>
    <message>
        <source>Откат — сжатая копия файлов данных db.dat, db.ind, quest.dat и quest.ind. Откаты лежат в папке Backup папки игры; файл Backup.ini в папке игры называет последний сделанный откат. «Создать откат» делает новый, «Вернуть откат» возвращает тот, что назван в Backup.ini, «Вернуть ...» — выбранный в папке Backup. Когда Backup.ini ещё нет, откат делается сам при запуске.</source>
        <translation>A rollback is a compressed copy of the data files db.dat, db.ind, quest.dat and quest.ind. Rollbacks live in the folder Backup of the game folder; the file Backup.ini in the game folder names the rollback made last. &quot;Make rollback&quot; makes a new one, &quot;Restore rollback&quot; restores the one Backup.ini names, &quot;Restore ...&quot; the one chosen in the folder Backup. While there is no Backup.ini yet, a rollback is made by itself at start.</translation>
    </message>
    <message>
        <source>Справка</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Объекты. Enter или двойной щелчок показывает поля объекта. Правая кнопка: команды объекта (Insert — добавить, F2 — переименовать, Delete — удалить, Ctrl+Shift+F — найти по значению, Ctrl+T — таблица). F1 — справка</source>
        <translation>Objects. Enter or a double-click shows the object&apos;s fields. Right button: the object commands (Insert adds, F2 renames, Delete deletes, Ctrl+Shift+F finds by value, Ctrl+T opens the table). F1: help</translation>
    </message>
    <message>
        <source>Текст для поиска по имени (Ctrl+F). Enter — искать</source>
        <translation>Text to search for in the names (Ctrl+F). Enter searches</translation>
    </message>
    <message>
        <source>Показать объекты, в имени которых есть текст поиска (Enter в поле поиска)</source>
        <translation>Show the objects whose name contains the search text (Enter in the search box)</translation>
    </message>
    <message>
        <source>Категория показываемых объектов</source>
        <translation>Category of the objects shown</translation>
    </message>
    <message>
        <source>Поля объекта. Enter или двойной щелчок начинает правку значения</source>
        <translation>The object&apos;s fields. Enter or a double-click starts editing the value</translation>
    </message>
    <message>
        <source>Значение поля. Enter ставит его в строку поля, Escape отменяет правку</source>
        <translation>The field&apos;s value. Enter puts it into the field&apos;s line, Escape cancels the edit</translation>
    </message>
    <message>
        <source>Игровое имя объекта</source>
        <translation>The object&apos;s game name</translation>
    </message>
    <message>
        <source>Игровое описание объекта</source>
        <translation>The object&apos;s game description</translation>
    </message>
    <message>
        <source>Режим показа</source>
        <translation>Display mode</translation>
    </message>
    <message>
        <source>Загрузить БД из файлов данных папки игры</source>
        <translation>Load the data base from the game folder&apos;s data files</translation>
    </message>
    <message>
        <source>Записать изменения объекта в загруженную БД (в файлы — «Сохранить»). Ctrl+Z отменяет запись, Ctrl+Y повторяет</source>
        <translation>Write the changes to the object into the loaded data base (&quot;Save&quot; puts them into the files). Ctrl+Z undoes the write, Ctrl+Y redoes it</translation>
    </message>
    <message>
        <source>Сохранить записанные объекты в файлы данных (Ctrl+S)</source>
        <translation>Save the written objects into the data files (Ctrl+S)</translation>
    </message>
    <message>
        <source>Создать откат: сжатую копию файлов данных в папке Backup</source>
        <translation>Make a rollback: a compressed copy of the data files in the folder Backup</translation>
    </message>
    <message>
        <source>Вернуть файлы данных из последнего отката (назван в Backup.ini)</source>
        <translation>Restore the data files from the last rollback (named in Backup.ini)</translation>
    </message>
    <message>
        <source>Выбрать откат в папке Backup и вернуть из него файлы данных</source>
        <translation>Choose a rollback in the folder Backup and restore the data files from it</translation>
    </message>
    <message>
        <source>Enter, F2 или двойной щелчок правит ячейку, Ctrl+Enter ставит значение во все выбранные ячейки. Ctrl+C и Ctrl+V копируют и вставляют ячейки, Ctrl+Z и Ctrl+Y отменяют и повторяют, Ctrl+S сохраняет</source>
        <translation>Enter, F2 or a double-click edits a cell, Ctrl+Enter puts the value into every selected cell. Ctrl+C and Ctrl+V copy and paste cells, Ctrl+Z and Ctrl+Y undo and redo, Ctrl+S saves</translation>
    </message>
    <message>
        <source>Щелчок, Пробел или Enter сортирует по столбцу</source>
        <translation>A click, Space or Enter sorts by the column</translation>
    </message>
    <message>
        <source>Поле, значение которого сравнивается (Alt+П)</source>
        <translation>The field whose value is compared (Alt+F)</translation>
    </message>
    <message>
        <source>Как сравнивается значение (Alt+С)</source>
        <translation>How the value is compared (Alt+C)</translation>
    </message>
    <message>
        <source>С чем сравнивается значение поля (Alt+З)</source>
        <translation>What the field&apos;s value is compared with (Alt+V)</translation>
    </message>
    <message>
        <source>Показать в списке объекты, чьё поле подходит (Enter)</source>
        <translation>Show in the list the objects whose field matches (Enter)</translation>
    </message>
    <message>
        <source>Снова показать объекты выбранной категории</source>
        <translation>Show the objects of the chosen category again</translation>
    </message>
    <message>
        <source>Закрыть окно поиска (Escape)</source>
        <translation>Close the search window (Escape)</translation>
    </message>
    <message>
        <source>
Прежние данные сохранены в откате %1</source>
        <translation>
The former data are kept in the rollback %1</translation>
    </message>
    <message>
        <source>Строка не добавлена.</source>
        <translation>The line was not added.</translation>
    </message>
    <message>
        <source>В словаре нет поля «%1».</source>
        <translation>The dictionary has no field &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>В словаре несколько полей с именем «%1», и не ясно, какое из них добавить.</source>
        <translation>The dictionary has several fields named &quot;%1&quot;, and it is not clear which of them to add.</translation>
    </message>
    <message>
        <source>Удалить строку «%1»?</source>
        <translation>Delete the line &quot;%1&quot;?</translation>
    </message>
    <message>
        <source>Добавить строку</source>
        <translation>Add line</translation>
    </message>
    <message>
        <source>Имя поля из словаря</source>
        <translation>A field name from the dictionary</translation>
    </message>
    <message>
        <source>Добавить строку…</source>
        <translation>Add line…</translation>
    </message>
    <message>
        <source>Удалить строку</source>
        <translation>Delete line</translation>
    </message>
    <message>
        <source>Применить патч…</source>
        <translation>Apply patch…</translation>
    </message>
    <message>
        <source>Применить патч</source>
        <translation>Apply patch</translation>
    </message>
    <message>
        <source>Патч не применён.</source>
        <translation>The patch was not applied.</translation>
    </message>
    <message>
        <source>Обзор…</source>
        <translation>Browse…</translation>
    </message>
    <message>
        <source>не применять ничего</source>
        <translation>apply nothing</translation>
    </message>
    <message>
        <source>взять значение патча</source>
        <translation>take the patch&apos;s value</translation>
    </message>
    <message>
        <source>оставить значение базы</source>
        <translation>keep the data base&apos;s value</translation>
    </message>
    <message>
        <source>Применить</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Файл патча:</source>
        <translation>Patch file:</translation>
    </message>
    <message>
        <source>При конфликте:</source>
        <translation>On a conflict:</translation>
    </message>
    <message>
        <source>Патчи (*.jsonl *.json);;Все файлы (*)</source>
        <translation>Patches (*.jsonl *.json);;All files (*)</translation>
    </message>
    <message>
        <source>Конфликт: %1	%2	в патче: %3 -&gt; %4	в базе: %5
</source>
        <translation>Conflict: %1	%2	in the patch: %3 -&gt; %4	in the data base: %5
</translation>
    </message>
    <message>
        <source>Изменений: %1, уже сделано: %2, конфликтов: %3</source>
        <translation>Changes: %1, already made: %2, conflicts: %3</translation>
    </message>
    <message>
        <source>Изменения и конфликты патча</source>
        <translation>The patch&apos;s changes and conflicts</translation>
    </message>
    <message>
        <source>Файл патча</source>
        <translation>Patch file</translation>
    </message>
    <message>
        <source>При конфликте</source>
        <translation>On a conflict</translation>
    </message>
    <message>
        <source>Откат создан.</source>
        <translation>Rollback made.</translation>
    </message>
    <message>
        <source>Данные восстановлены с отката %1</source>
        <translation>Data restored from the rollback %1</translation>
    </message>
</context>
</TS>
