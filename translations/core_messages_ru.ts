<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="en">
<context>
    <name>CoreMessage</name>
    <message>
        <source>{context}: {detail}</source>
        <extracomment>What was being done, then why it failed.</extracomment>
        <translation>{context}: {detail}</translation>
    </message>
    <message>
        <source>{file}: not a file</source>
        <translation>{file}: это не файл</translation>
    </message>
    <message>
        <source>object &quot;{name}&quot;</source>
        <extracomment>A record of a patch: an object (of db.ind), named in quotes.</extracomment>
        <translation>объект &quot;{name}&quot;</translation>
    </message>
    <message>
        <source>object &quot;{name}&quot;, place {number}</source>
        <extracomment>An object of a patch that is one of several of its name, by its place among them (from 0).</extracomment>
        <translation>объект &quot;{name}&quot;, место {number}</translation>
    </message>
    <message>
        <source>text &quot;{name}&quot;</source>
        <extracomment>A record of a patch: a text record (of quest.ind) of the game&apos;s texts.</extracomment>
        <translation>текст &quot;{name}&quot;</translation>
    </message>
    <message>
        <source>text &quot;{name}&quot;, place {number}</source>
        <translation>текст &quot;{name}&quot;, место {number}</translation>
    </message>
    <message>
        <source>{value}</source>
        <extracomment>A field&apos;s name or a value as the data base or the patch holds it, shown as it is.</extracomment>
        <translation>{value}</translation>
    </message>
    <message>
        <source>game name</source>
        <extracomment>The field of a text record that holds the object&apos;s name in the game.</extracomment>
        <translation>игровое имя</translation>
    </message>
    <message>
        <source>game description</source>
        <extracomment>The field of a text record that holds the object&apos;s description in the game.</extracomment>
        <translation>игровое описание</translation>
    </message>
    <message>
        <source>added</source>
        <extracomment>What a patch did to a record (shown after the record, an object or a text): added it.</extracomment>
        <translation>добавлен</translation>
    </message>
    <message>
        <source>removed</source>
        <extracomment>What a patch did to a record (an object or a text): removed it.</extracomment>
        <translation>удалён</translation>
    </message>
    <message>
        <source>replaced by the patch&apos;s record</source>
        <extracomment>A record of this data base whose name and place the patch&apos;s new record took (a conflict settled for the patch).</extracomment>
        <translation>заменён записью патча</translation>
    </message>
    <message>
        <source>renamed to &quot;{name}&quot;</source>
        <translation>переименован в &quot;{name}&quot;</translation>
    </message>
    <message>
        <source>category: {before} -&gt; {after}</source>
        <extracomment>The record&apos;s category changed from one number to another.</extracomment>
        <translation>категория: {before} -&gt; {after}</translation>
    </message>
    <message>
        <source>its bytes replaced</source>
        <extracomment>The record, which is not whole fields, took the patch&apos;s bytes.</extracomment>
        <translation>его байты заменены</translation>
    </message>
    <message>
        <source>{field}: {before} -&gt; {after}</source>
        <extracomment>A field line&apos;s value changed: the field, the value before, the value after.</extracomment>
        <translation>{field}: {before} -&gt; {after}</translation>
    </message>
    <message>
        <source>- {field}: {value}</source>
        <extracomment>A field line removed, with its value.</extracomment>
        <translation>- {field}: {value}</translation>
    </message>
    <message>
        <source>+ {field}: {value}</source>
        <extracomment>A field line added, with its value.</extracomment>
        <translation>+ {field}: {value}</translation>
    </message>
    <message>
        <source>the record</source>
        <extracomment>In a conflict of a patch: what of the record conflicts.</extracomment>
        <translation>запись</translation>
    </message>
    <message>
        <source>its name</source>
        <translation>имя записи</translation>
    </message>
    <message>
        <source>the record&apos;s bytes</source>
        <translation>байты записи</translation>
    </message>
    <message>
        <source>(none)</source>
        <extracomment>In a conflict of a patch: no value, no line or no record on that side.</extracomment>
        <translation>(нет)</translation>
    </message>
    <message>
        <source>a new record</source>
        <extracomment>In a conflict of a patch: what the patch adds.</extracomment>
        <translation>новая запись</translation>
    </message>
    <message>
        <source>a different record of that name</source>
        <extracomment>In a conflict of a patch: what this data base holds where the patch adds a record.</extracomment>
        <translation>другая запись с этим именем</translation>
    </message>
    <message>
        <source>as the patch had it</source>
        <extracomment>In a conflict of a patch: the record as the patch saw it before.</extracomment>
        <translation>как было в патче</translation>
    </message>
    <message>
        <source>(removed)</source>
        <extracomment>In a conflict of a patch: what the patch makes of the record.</extracomment>
        <translation>(удалена)</translation>
    </message>
    <message>
        <source>changed since</source>
        <extracomment>In a conflict of a patch: this data base&apos;s record differs from what the patch saw.</extracomment>
        <translation>изменена с тех пор</translation>
    </message>
    <message>
        <source>there</source>
        <extracomment>In a conflict of a patch: the record the patch changes was there, and the patch changed it.</extracomment>
        <translation>есть</translation>
    </message>
    <message>
        <source>changed</source>
        <translation>изменена</translation>
    </message>
    <message>
        <source>(no such record)</source>
        <extracomment>In a conflict of a patch: this data base has no record the patch changes.</extracomment>
        <translation>(нет такой записи)</translation>
    </message>
    <message>
        <source>whole fields</source>
        <extracomment>In a conflict of a patch: the patch changes lines of a record made of whole fields, and this data base&apos;s record is not whole fields.</extracomment>
        <translation>из целых полей</translation>
    </message>
    <message>
        <source>changed lines</source>
        <translation>изменённые строки</translation>
    </message>
    <message>
        <source>not whole fields</source>
        <translation>не из целых полей</translation>
    </message>
    <message>
        <source>as the patch had them</source>
        <extracomment>In a conflict of a patch: the record&apos;s bytes as the patch saw them before, and the patch&apos;s bytes.</extracomment>
        <translation>как было в патче</translation>
    </message>
    <message>
        <source>the patch&apos;s</source>
        <translation>байты патча</translation>
    </message>
    <message>
        <source>no data base is loaded</source>
        <translation>база данных не загружена</translation>
    </message>
    <message>
        <source>the patch gives {field} of {record} the value &quot;{value}&quot;, which is not a number</source>
        <extracomment>{field} is a field&apos;s name, {record} a record of the patch (&quot;object &quot;Laser&quot;&quot;).</extracomment>
        <translation>патч задаёт полю {field} ({record}) значение &quot;{value}&quot;, а это не число</translation>
    </message>
    <message>
        <source>the patch gives {field} of {record} a value without its bytes, which the window cannot store</source>
        <translation>патч задаёт полю {field} ({record}) значение без его байтов, а такое значение окно сохранить не может</translation>
    </message>
    <message>
        <source>line {line}, column {column}: {detail}</source>
        <extracomment>Where a line of a JSON Lines file (a patch) is wrong; columns count bytes.</extracomment>
        <translation>строка {line}, столбец {column}: {detail}</translation>
    </message>
    <message>
        <source>line {line}, column {column} (at the end of the file): {detail}</source>
        <extracomment>The same for the file&apos;s last line, which has no line feed, as in a file cut short.</extracomment>
        <translation>строка {line}, столбец {column} (в конце файла): {detail}</translation>
    </message>
    <message>
        <source>the byte {byte}, a control character, cannot stand in JSON text</source>
        <extracomment>{byte} is the byte in hex (&quot;0x1B&quot;).</extracomment>
        <translation>байт {byte} — управляющий символ, в этом тексте его быть не может</translation>
    </message>
    <message>
        <source>the text is not valid UTF-8 here</source>
        <translation>здесь текст не в Юникоде</translation>
    </message>
    <message>
        <source>the line is longer than this computer&apos;s memory can hold ({size} bytes read of it)</source>
        <translation>строка длиннее, чем может вместить память этого компьютера (прочитано байтов: {size})</translation>
    </message>
    <message>
        <source>the line is not one JSON value</source>
        <translation>строка не читается как одно значение</translation>
    </message>
    <message>
        <source>expected an object: each line is one JSON object</source>
        <translation>ожидался объект: каждая строка — один объект в фигурных скобках</translation>
    </message>
    <message>
        <source>the file is empty: it is not a patch</source>
        <translation>файл пуст: это не патч</translation>
    </message>
    <message>
        <source>the file is not a patch: its first line is not {shape}</source>
        <extracomment>{shape} is the first line a patch file has, written in JSON.</extracomment>
        <translation>файл — не патч: его первая строка не {shape}</translation>
    </message>
    <message>
        <source>this dbtool reads patches of version {number} only</source>
        <extracomment>The patch file is of a later version than this program reads.</extracomment>
        <translation>читаются только патчи версии {number}</translation>
    </message>
    <message>
        <source>nothing may follow the end line</source>
        <translation>после закрывающей строки ничего быть не может</translation>
    </message>
    <message>
        <source>the end line is {shape}</source>
        <extracomment>{shape} is the last line a patch file has, written in JSON.</extracomment>
        <translation>закрывающая строка имеет вид {shape}</translation>
    </message>
    <message>
        <source>the file holds {count} changes, its end line says {number}</source>
        <translation>изменений в файле: {count}, а в закрывающей строке указано: {number}</translation>
    </message>
    <message>
        <source>the patch has no end line after line {line}: it was cut short</source>
        <translation>в патче нет закрывающей строки после строки {line}: он обрезан</translation>
    </message>
    <message>
        <source>a change line has &quot;{key}&quot; or &quot;{other_key}&quot;</source>
        <extracomment>{key} and {other_key} are names of a patch file&apos;s members, as the file has them.</extracomment>
        <translation>в строке изменения должно быть &quot;{key}&quot; или &quot;{other_key}&quot;</translation>
    </message>
    <message>
        <source>a change is &quot;{changed}&quot;, &quot;{added}&quot; or &quot;{removed}&quot;, not &quot;{value}&quot;</source>
        <extracomment>{changed}, {added} and {removed} are the words a patch file has for the kinds of change, {value} what the file has instead.</extracomment>
        <translation>изменение бывает &quot;{changed}&quot;, &quot;{added}&quot; или &quot;{removed}&quot;, а не &quot;{value}&quot;</translation>
    </message>
    <message>
        <source>unknown member &quot;{key}&quot;</source>
        <translation>неизвестный элемент &quot;{key}&quot;</translation>
    </message>
    <message>
        <source>&quot;{key}&quot; is missing</source>
        <translation>не хватает &quot;{key}&quot;</translation>
    </message>
    <message>
        <source>an added record has its &quot;{key}&quot;</source>
        <translation>у добавленной записи должно быть &quot;{key}&quot;</translation>
    </message>
    <message>
        <source>&quot;{key}&quot; and &quot;{other_key}&quot; of a record are objects with its content</source>
        <translation>&quot;{key}&quot; и &quot;{other_key}&quot; записи — объекты с её содержимым</translation>
    </message>
    <message>
        <source>&quot;{key}&quot; is an array</source>
        <translation>&quot;{key}&quot; должен быть массивом</translation>
    </message>
    <message>
        <source>a line change is an object</source>
        <translation>изменение строки должно быть объектом</translation>
    </message>
    <message>
        <source>a line change names its field</source>
        <translation>изменение строки должно называть своё поле</translation>
    </message>
    <message>
        <source>no field is named &quot;{name}&quot; here</source>
        <translation>поля с именем &quot;{name}&quot; здесь нет</translation>
    </message>
    <message>
        <source>a line change has &quot;{key}&quot;</source>
        <translation>у изменения строки должно быть &quot;{key}&quot;</translation>
    </message>
    <message>
        <source>a line change has &quot;{key}&quot; or &quot;{other_key}&quot;</source>
        <translation>у изменения строки должно быть &quot;{key}&quot; или &quot;{other_key}&quot;</translation>
    </message>
    <message>
        <source>an added line has &quot;{key}&quot;</source>
        <translation>у добавленной строки должно быть &quot;{key}&quot;</translation>
    </message>
    <message>
        <source>&quot;{key}&quot; is a text</source>
        <translation>&quot;{key}&quot; должен быть текстом</translation>
    </message>
    <message>
        <source>a record&apos;s content is {shape} or {other_shape}</source>
        <extracomment>{shape} and {other_shape} are the two forms of a record&apos;s content in a patch file, as the file has them.</extracomment>
        <translation>содержимое записи — это {shape} или {other_shape}</translation>
    </message>
    <message>
        <source>a field is {shape} or {other_shape}</source>
        <extracomment>{shape} and {other_shape} are the two forms of a field in a patch file.</extracomment>
        <translation>поле записывается как {shape} или {other_shape}</translation>
    </message>
    <message>
        <source>bytes are written as a text of hex digits</source>
        <translation>байты записываются текстом из шестнадцатеричных цифр</translation>
    </message>
    <message>
        <source>&quot;{key}&quot; is a number from 0 to {number}</source>
        <translation>&quot;{key}&quot; должен быть числом от 0 до {number}</translation>
    </message>
    <message>
        <source>&quot;{key}&quot; is 1 to {size} bytes in Windows-1251, without a NUL</source>
        <translation>&quot;{key}&quot; — это от 1 до {size} байтов в Windows-1251, без нулевого байта</translation>
    </message>
    <message>
        <source>&quot;{key}&quot; are the {size} bytes of the name</source>
        <translation>&quot;{key}&quot; должны быть всеми байтами имени (байтов: {size})</translation>
    </message>
    <message>
        <source>{field} is shown as bytes: its value needs them</source>
        <extracomment>{field} is a field&apos;s name.</extracomment>
        <translation>поле {field} показывается байтами: его значению нужны байты</translation>
    </message>
    <message>
        <source>&quot;{value}&quot; is not a number, as {field} takes</source>
        <translation>&quot;{value}&quot; — не число, а поле {field} принимает только числа</translation>
    </message>
</context>
</TS>
